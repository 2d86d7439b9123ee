#!/usr/bin/env bash
# config_check --effects on a fixture asset root: the game's own tables and assets (linked), with an Effects
# folder holding a stub template for every effect the tables name. Complete, the check passes; with one template
# taken away, one sound row pointed at no clip and one effect row pointed outside the root, it names exactly
# those three rows and fails.
#   tests/tools/config_check_effects.sh <config_check binary>
set -uo pipefail
tool=$1
assets=$(pwd)/assets
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "config_check effects: $1"; exit 1; }

root=$tmp/root
mkdir -p "$root/Config/Effect" "$root/Effects"
for entry in "$assets"/*; do
  name=$(basename "$entry")
  [[ $name == Effects || $name == Config ]] || ln -s "$entry" "$root/$name"
done
for entry in "$assets"/Config/*; do
  [[ $(basename "$entry") == Effect ]] || ln -s "$entry" "$root/Config/$(basename "$entry")"
done
table=$root/Config/Effect/ConfigEff.txt
cp "$assets/Config/Effect/ConfigEff.txt" "$table"

stub() { mkdir -p "$root/$(dirname "$1")"; printf '{"name": "%s"}\n' "$(basename "$1")" > "$root/$1.json"; }
# Every "eff" row's path, then every non-empty skill step (Folder + StepN, after the two heading lines).
while IFS=$'\t' read -r _ type path _; do
  [[ $type == eff ]] && stub "$path"
done < "$table"
tail -n +3 "$assets/Config/ConfigSkillSpAbEff.txt" | while IFS=$'\t' read -r _ folder s1 s2 s3 s4 s5 s6; do
  for step in "$s1" "$s2" "$s3" "$s4" "$s5" "$s6"; do
    step=${step%$'\r'}
    [[ -n $step ]] && stub "$folder$step"
  done
done

out=$("$tool" --effects "$root" 2>&1); rc=$?
[[ $rc -eq 0 ]] || fail "the complete fixture failed ($rc): $(grep '^data:' <<<"$out")"

# Take one template away, point one sound row at no clip and one effect row outside the root.
gone=$(awk -F'\t' '$2=="eff"{print $3; exit}' "$table")
rm "$root/$gone.json"
sound_id=$(awk -F'\t' '$2=="sound"{print $1; exit}' "$table")
eff_id=$(awk -F'\t' -v g="$gone" '$2=="eff" && $3!=g {print $1; exit}' "$table")
awk -F'\t' -v OFS='\t' -v s="$sound_id" -v e="$eff_id" \
  '$1==s{$3="Sounds/Sfx/NoSuchClip"} $1==e{$3="../Effects/Outside"} {print}' "$table" > "$table.new"
mv "$table.new" "$table"

out=$("$tool" --effects "$root" 2>&1); rc=$?
[[ $rc -eq 1 ]] || fail "the broken fixture gave code $rc"
lines=$(grep '^data:' <<<"$out")
[[ $(grep -c . <<<"$lines") -eq 3 ]] || fail "expected three problems, got: $lines"
grep -q "names the effect \"$gone\"" <<<"$lines" || fail "the missing template is not named: $lines"
grep -q "row $sound_id names the sound \"Sounds/Sfx/NoSuchClip\"" <<<"$lines" || fail "the missing sound: $lines"
grep -q "row $eff_id names the effect \"../Effects/Outside\"" <<<"$lines" || fail "the outside path: $lines"

# Without --effects the same root passes: the check is asked for.
"$tool" "$root" >/dev/null 2>&1 || fail "the plain check failed on the broken fixture"
echo "config_check effects: ok"
