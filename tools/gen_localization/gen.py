#!/usr/bin/env python3
"""Writes the menu text tables of the languages that have no translation yet, as copies of English.

The tables live in assets/Config/Localization/, one per language, named below; the start-up scene's
LocalizationManager lists them by language number. English, German, French and Spanish are written by hand;
every other language carries the English texts until it is translated, so that a player never meets a
"Localized text not found" label. Run this after adding or changing an English text and commit its output;
once a language is translated, mark it so here and edit its file by hand from then on.

    python3 tools/gen_localization/gen.py [asset root, default assets]
"""
import os
import sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'assets')

# (language number, file name, display name, translated by hand)
LANGUAGES = [
    (1, 'English', 'English', True),
    (2, 'German', 'Deutsch', True),
    (3, 'Russian', 'Русский', False),
    (4, 'French', 'Français', True),
    (5, 'Italian', 'Italiano', False),
    (6, 'Japanese', '日本語', False),
    (7, 'TChinese', '繁體中文', False),
    (8, 'SChinese', '简体中文', False),
    (9, 'Spanish', 'Español', True),
    (10, 'Thai', 'ไทย', False),
    (11, 'Korean', '한국어', False),
    (12, 'Vietnamese', 'Tiếng Việt', False),
    (13, 'Portuguese', 'Português', False),
    (14, 'Turkish', 'Türkçe', False),
    (15, 'Indonesian', 'Bahasa Indonesia', False),
]


def main():
    folder = os.path.join(ROOT, 'Config', 'Localization')
    with open(os.path.join(folder, 'English.txt'), encoding='utf-8', newline='') as f:
        rows = f.read().split('\n')[2:]  # the two header rows
    body = '\n'.join(row for row in rows if row)
    for number, name, title, translated in LANGUAGES:
        if translated:
            continue
        with open(os.path.join(folder, name + '.txt'), 'w', encoding='utf-8', newline='\n') as f:
            f.write('key\ttext\n')
            f.write(title + '\tEnglish texts until translated\n')
            f.write(body + '\n')


if __name__ == '__main__':
    main()
