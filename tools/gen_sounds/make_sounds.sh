#!/usr/bin/env bash
# Rebuilds the game's sounds under assets/Sounds: the synthesiser (gen_sounds) writes WAV files, announcer
# lines are spoken by espeak-ng, and oggenc encodes everything with a fixed stream serial, so a rerun on the
# same tools writes the same files. Needs: a built gen_sounds, espeak-ng and vorbis-tools (oggenc).
#   tools/gen_sounds/make_sounds.sh [build folder, default build/debug]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build/debug}
for tool in oggenc espeak-ng; do
  command -v "$tool" >/dev/null || { echo "make_sounds: $tool is missing (apt-get install vorbis-tools espeak-ng)"; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$build/tools/gen_sounds" "$tmp"
# The announcer: a deep, slow voice.
declare -A lines=([Headshot]="Head shot" [MultiKill]="Multi kill" [MegaKill]="Mega kill"
  [KillingSpree]="Killing spree" [Unstoppable]="Unstoppable" [Rampape]="Rampage" [Dominating]="Dominating"
  [Massacre]="Massacre" [Godlike]="God like")
for name in "${!lines[@]}"; do
  espeak-ng -v en-us -p 20 -s 130 -a 180 -w "$tmp/Sounds/Sfx/$name.wav" "${lines[$name]}"
done
rm -rf assets/Sounds
(cd "$tmp" && find Sounds -name '*.wav' | sort) | while read -r wav; do
  ogg="assets/${wav%.wav}.ogg"
  mkdir -p "$(dirname "$ogg")"
  oggenc -Q -q 2 --serial 20261228 --resample 22050 --downmix -o "$ogg" "$tmp/$wav" 2>/dev/null ||
    oggenc -Q -q 2 --serial 20261228 -o "$ogg" "$tmp/$wav"
done
echo "make_sounds: $(find assets/Sounds -name '*.ogg' | wc -l) sounds, $(du -sh assets/Sounds | cut -f1)"
