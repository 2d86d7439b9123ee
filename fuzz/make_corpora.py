#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target under fuzz/corpus/<target>/ from the shipped assets.

The same assets give the same files, byte for byte: inputs are taken in sorted order, cut at fixed sizes, and the
zip and store files are written with fixed dates and settings. Run it again after the assets change:
    python3 fuzz/make_corpora.py
"""
import hashlib
import os
import re
import shutil
import sqlite3
import struct
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
ASSETS = os.path.join(ROOT, "assets")
OUT = os.path.join(HERE, "corpus")


def read(path):
    with open(path, "rb") as f:
        return f.read()

# The largest input each target is fuzzed with (max_len.txt, which run_fuzzers.sh passes on as -max_len).
def max_lengths():
    out = {}
    for line in read(os.path.join(HERE, "max_len.txt")).decode().splitlines():
        if line.strip() and not line.startswith("#"):
            name, size = line.split()
            out[name] = int(size)
    return out






MAX_LEN = max_lengths()


def head_lines(data, limit):
    """The longest run of whole lines of data that fits in limit bytes."""
    if len(data) <= limit:
        return data
    cut = data.rfind(b"\n", 0, limit)
    return data[: cut + 1] if cut > 0 else data[:limit]


class Corpus:
    def __init__(self, target):
        self.target = target
        self.dir = os.path.join(OUT, target)
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        self.seen = set()

    def add(self, name, data):
        if len(data) > MAX_LEN[self.target]:
            raise SystemExit(f"{self.target}/{name}: {len(data)} bytes, above the target's {MAX_LEN[self.target]}")
        digest = hashlib.sha1(data).hexdigest()
        if digest in self.seen:
            return
        self.seen.add(digest)
        safe = re.sub(r"[^A-Za-z0-9_.-]", "_", name)
        with open(os.path.join(self.dir, safe), "wb") as f:
            f.write(data)


def text_resource(path):
    """The file a text resource path resolves to, in the resource layer's order of extensions."""
    for ext in (".txt", ".tsv", ".json", ".xml", ".bytes"):
        full = os.path.join(ASSETS, path + ext)
        if os.path.isfile(full):
            return full
    return None


def catalogue():
    """The table catalogue's resource paths, in the catalogue's order (the table target picks a row by index)."""
    source = read(os.path.join(ROOT, "src/foundation/config/ConfigManager.cpp")).decode()
    rows = re.findall(r'CATALOGUE_ROW\(\s*(\d+),\s*[\w\[\]]+,\s*"([^"]+)"\)', source)
    return [path for _, path in rows]


def tables():
    c = Corpus("table_fuzz")
    rows = catalogue()
    if len(rows) > 256:
        raise SystemExit("the table target picks a row with one byte; the catalogue outgrew it")
    for index, path in enumerate(rows):
        full = text_resource(path)
        if not full:
            continue
        # The row, then the two lookup keys 1 and 2 (little-endian), then the table's first 4 KiB of lines.
        prefix = bytes([index]) + struct.pack("<ii", 1, 2)
        c.add(f"{index:02d}_{os.path.basename(path)}", prefix + head_lines(read(full), 4096))


def scenes():
    c = Corpus("scene_fuzz")
    folder = os.path.join(ASSETS, "Scenes")
    for name in sorted(os.listdir(folder)):
        data = read(os.path.join(folder, name))
        if name != "build.json" and name.endswith(".json") and len(data) <= MAX_LEN[c.target]:
            c.add(name, data)


def templates():
    c = Corpus("template_fuzz")
    picked = []
    for folder in ("Prefab", "Effects"):
        base = os.path.join(ASSETS, folder)
        for dirpath, dirnames, filenames in os.walk(base):
            dirnames.sort()
            for name in sorted(filenames):
                full = os.path.join(dirpath, name)
                data = read(full)
                if name.endswith(".json") and len(data) <= 16384:
                    picked.append((os.path.relpath(full, ASSETS), data))
    # Every fourth: the kinds of template (guns, zombies, effects, UI) without a hundred near-copies.
    for name, data in picked[::4]:
        c.add(name, data)


# A whole save as the game writes one after a few battles: every key of the whole save, with the cash enciphered
# under the shipped pass phrase ("500").
WHOLE_SAVE = [
    ("svvs", "2.23.0"), ("udid", "device-1"), ("fbid", ""), ("twid", ""), ("ggid", "g123"),
    ("gameMoneyLong", "9tWjQvAa1OY="), ("gameMoneyTotal", "#i:1500"), ("grenadesCount", "#i:3"),
    ("aidKitCount", "#i:2"), ("inventory", "1|0|2|0|3|1|"), ("equipedItems", "0|1|1|2|"),
    ("BattleValues", "4|2|5|1|"), ("BattleCooldowns", "4|638400000000000000|"), ("Dialogues", "3"),
    ("CurrentDialog", "#i:1"), ("lastedShowDialog", "#i:2"), ("MapAngle", "#f:12.5"), ("SilentCount", "#i:0"),
    ("coins", "25"), ("lives", "#i:5"), ("livesPlus", "#i:0"), ("purchaseCount", "#i:0"),
    ("adjustmentAcceleration", "#f:1"), ("life_timer", "63840000000"), ("system_time_android", "63840000000"),
    ("qualityGraphic", "#i:1"), ("usedM1911MaxLevel", "#i:0"), ("receiveRewardedReachSkull", "True|False|"),
    ("reachCashLoc", "1,2,3"), ("onVibrate", "#i:1"), ("tutorialReloadGun", "#i:1"), ("langCurrent", "EN"),
    ("isAutoDetectCoutryDone", "#i:1"), ("dayVideoAds", "#i:0"), ("goldVideoRewardCount", "#i:0"),
    ("cashVideoRewardCount", "#i:0"), ("grenadeVideoRewardCount", "#i:0"), ("mekitVideoRewardCount", "#i:0"),
    ("currentCity", "#i:0"), ("rightHand", "#i:1"), ("autoFire", "#i:0"), ("firstStartTime", "638400000000000000"),
]
# An older save: the cash in the clear under the legacy key, a cash kept aside, a value of the wrong kind.
OLD_SAVE = [
    ("svvs", "2.10.0"), ("gameMoney", "1200"), ("gameMoneyLong", "not base64"), ("gameMoneyLong.bad", "0rVK6ztLtgc="),
    ("lives", "five"), ("inventory", "#i:7"), ("equipedItems", "0|9|"), ("langCurrent", "ACCEPT"),
]


def save_lines(pairs):
    return "".join(f"{k}\t{v}\n" for k, v in pairs).encode()


def saves():
    c = Corpus("save_values_fuzz")
    c.add("whole_save", save_lines(WHOLE_SAVE))
    c.add("old_save", save_lines(OLD_SAVE))
    c.add("new_profile", b"")


def store_file(pairs):
    """A store file holding pairs, in the store's own layout (a float as its bit pattern in ivalue)."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "prefs.sqlite")
        db = sqlite3.connect(path)
        db.execute("PRAGMA page_size=1024")
        db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ivalue INTEGER,"
                   " fvalue REAL, svalue TEXT) WITHOUT ROWID")
        db.execute("CREATE TABLE prefs_keys(key TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID")
        db.execute("PRAGMA user_version=1")
        for key, value in pairs:
            if value.startswith("#i:"):
                row = (key, 1, int(value[3:]), None, None)
            elif value.startswith("#f:"):
                bits = struct.unpack("<i", struct.pack("<f", float(value[3:])))[0]
                row = (key, 2, bits, float(value[3:]), None)
            else:
                row = (key, 3, None, None, value)
            db.execute("INSERT INTO prefs VALUES(?,?,?,?,?)", row)
            db.execute("INSERT INTO prefs_keys VALUES(?)", (key,))
        db.commit()
        db.execute("VACUUM")
        db.close()
        return read(path)


def stores():
    c = Corpus("store_file_fuzz")
    c.add("whole_save.sqlite", store_file(WHOLE_SAVE))
    c.add("old_save.sqlite", store_file(OLD_SAVE))


def cash():
    c = Corpus("cash_cipher_fuzz")
    for name, text in (("zero", "0rVK6ztLtgc="), ("five_hundred", "9tWjQvAa1OY="),
                       ("eight_digits", "ogrUV3bruHjhj/neiuo6TQ=="), ("spaced", "0rVK 6ztL\ntgc=")):
        c.add(name, text.encode())


def input_scripts():
    c = Corpus("input_script_fuzz")
    c.add("click", b'{"events": [{"frame": 0, "mouse": [640, 360]}, {"frame": 0, "press": "Mouse0"},'
                   b' {"frame": 2, "release": "Mouse0"}]}')
    c.add("keys_and_head", b'{"events": [{"frame": 1, "press": "K"}, {"frame": 2, "release": "K"},'
                           b' {"frame": 1, "head": [15, -5]}, {"frame": 3, "press": "Escape"},'
                           b' {"frame": 0, "press": "LeftShift", "mouse": [10, 20]}, {"frame": 1, "press": "Mouse0"}]}')
    c.add("empty", b'{"events": []}')


def build_config():
    c = Corpus("build_config_fuzz")
    c.add("Build.xml", read(os.path.join(ASSETS, "Version/Build.xml")))


def localization():
    c = Corpus("localization_fuzz")
    folder = os.path.join(ASSETS, "Config/Localization")
    for name in sorted(os.listdir(folder))[:4]:
        c.add(name, head_lines(read(os.path.join(folder, name)), 4096))


def server_replies():
    c = Corpus("server_config_fuzz")
    common = ('{"version": [224, 224, 224], "popup": [true, false, false],'
              ' "imageurl": ["https://example.invalid/p.png", "", ""], "desturl": ["market://details", "", ""]}')
    c.add("string_member", ('{"commonconfig": ' + '"' + common.replace('"', '\\"') + '"}').encode())
    c.add("object_member", ('{"commonconfig": ' + common + ', "event": {"id": 1}}').encode())
    c.add("no_member", b'{"time": 1700000000}')


def bundles():
    c = Corpus("data_bundle_fuzz")
    rows = catalogue()
    picks = [p for p in rows if text_resource(p)][:3]
    for method, label in ((zipfile.ZIP_DEFLATED, "deflated"), (zipfile.ZIP_STORED, "stored")):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "bundle.zip")
            with zipfile.ZipFile(path, "w", compression=method) as z:
                for p in picks:
                    info = zipfile.ZipInfo(os.path.basename(p) + ".txt", date_time=(2024, 1, 1, 0, 0, 0))
                    info.compress_type = method
                    info.external_attr = 0o644 << 16
                    z.writestr(info, head_lines(read(text_resource(p)), 2048))
            c.add(f"tables_{label}.zip", read(path))


def main():
    for make in (tables, scenes, templates, saves, stores, cash, input_scripts, build_config, localization,
                 server_replies, bundles):
        make()
    for target in sorted(MAX_LEN):
        d = os.path.join(OUT, target)
        print(f"{target}: {len(os.listdir(d))} seeds")


if __name__ == "__main__":
    sys.exit(main())
