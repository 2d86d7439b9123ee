/*
 * Builds, edits, samples and reads keyframed float curves. The key list is kept sorted by time:
 * bulk input goes through SortKeys, while AddKey inserts in place, and sampling depends on that
 * order for its binary search. Evaluate first wraps or clamps the time, then finds the segment
 * around it, trying a caller-held hint before searching, and lets EvaluateSegment interpolate
 * between the two keys. The codecs at the end fill the same key list from JSON and sort it again
 * afterwards.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dg {

// These names are the JSON keys accepted by the object form of a curve; the codec below builds its
// field table from them.
void AnimationCurve::Describe(Fields& f) {
    f.Field("keys", &AnimationCurve::keys_);
    f.Field("preWrapMode", &AnimationCurve::pre_);
    f.Field("postWrapMode", &AnimationCurve::post_);
}

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { SortKeys(); }
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { SortKeys(); }

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float dt = t1 - t0;
    // From (0, 1) to (2, 5) the slope is 4 / 2 = 2, set on the two tangents that face each other.
    // Equal times would divide by zero, so they get slope 0.
    float slope = dt != 0.f ? (v1 - v0) / dt : 0.f;
    return AnimationCurve{Keyframe(t0, v0, 0.f, slope), Keyframe(t1, v1, slope, 0.f)};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{Keyframe(t0, v0), Keyframe(t1, v1)};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    return AnimationCurve{Keyframe(t0, value), Keyframe(t1, value)};
}

void AnimationCurve::SortKeys() {
    // The sort is stable, so keys with equal times keep their given order. Duplicates are not
    // dropped here, unlike in AddKey.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

void AnimationCurve::set_keys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    SortKeys();
}

int AnimationCurve::AddKey(const Keyframe& key) {
    // A NaN time would break the ordering the binary search needs, so it is refused before the
    // search.
    if (!std::isfinite(key.time)) return -1;
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // lower_bound stops at the first key not earlier than the new one, so a key at the same time
    // can only be here. The list is left unchanged.
    if (it != keys_.end() && it->time == key.time) return -1;
    it = keys_.insert(it, key);
    return static_cast<int>(it - keys_.begin());
}

int AnimationCurve::AddKey(float time, float value) {
    int i = AddKey(Keyframe(time, value));
    if (i < 0) return i;
    const std::size_t n = keys_.size();
    const std::size_t u = static_cast<std::size_t>(i);
    const Keyframe* prev = u > 0 ? &keys_[u - 1] : nullptr;
    const Keyframe* next = u + 1 < n ? &keys_[u + 1] : nullptr;
    float slope = 0.f;
    // With neighbours (0, 0) and (2, 4), a key added at time 1 gets slope 4 / 2 = 2 whatever its
    // own value. An end key uses its single neighbour, a lone key stays flat, and the neighbours'
    // own tangents are not touched.
    if (prev && next) slope = (next->value - prev->value) / (next->time - prev->time);
    else if (prev) slope = (value - prev->value) / (time - prev->time);
    else if (next) slope = (next->value - value) / (next->time - time);
    keys_[u].inTangent = keys_[u].outTangent = slope;
    return i;
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= length()) return -1;
    // Checked before the erase, so a time taken by another key leaves the list as it was. Keeping
    // the key's own time is no clash.
    for (int i = 0; i < length(); ++i) {
        if (i != index && keys_[static_cast<std::size_t>(i)].time == key.time) return -1;
    }
    keys_.erase(keys_.begin() + index);
    // The key is inserted again by time, so its index may change; callers must go on with the
    // returned one.
    return AddKey(key);
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length()) return;
    keys_.erase(keys_.begin() + index);
}

float AnimationCurve::EvaluateSegment(int i, float t) const {
    // Segments are found with a.time <= t < b.time, so the step's time span is above 0.
    return HermiteSegment(keys_[static_cast<std::size_t>(i)], keys_[static_cast<std::size_t>(i) + 1], t);
}

float AnimationCurve::Evaluate(float time) const {
    // Starting at -1 makes the lookup try segment 0 first and then fall back to the binary search.
    int hint = -1;
    return Evaluate(time, hint);
}

namespace {
// Brings t into [first, last] by the wrap mode of the side it left from; false when it should be clamped.
bool Wrap(WrapMode mode, float first, float span, float& t) {
    if (mode != WrapMode::Loop && mode != WrapMode::PingPong) return false;
    if (!(span > 0.f) || !std::isfinite(t)) return false;
    // With keys from 1 to 3, time 3.5 is 2.5 past the first key: Loop gives 1 + 0.5 = 1.5,
    // PingPong runs back to 1 + 1.5 = 2.5.
    t = first + (mode == WrapMode::Loop ? Mathf::Repeat(t - first, span) : Mathf::PingPong(t - first, span));
    return true;
}
} // namespace

float AnimationCurve::Evaluate(float t, int& hint) const {
    const int n = length();
    if (n == 0) return 0.f;
    // NaN fails every comparison below, so it is answered here with the first key's value.
    if (n == 1 || std::isnan(t)) return keys_.front().value;
    const float first = keys_.front().time;
    const float last = keys_.back().time;
    if (t < first) {
        // Wrap changes t in place, so a wrapped time carries on to the segment lookup below.
        if (!Wrap(pre_, first, last - first, t)) return keys_.front().value;
    } else if (t > last) {
        if (!Wrap(post_, first, last - first, t)) return keys_.back().value;
    }
    // The last key starts no segment, so a time on it, whether given or produced by wrapping, must
    // return before the lookup.
    if (t >= last) return keys_.back().value;
    if (t <= first) { hint = 0; return keys_.front().value; }
    auto in = [&](int i) {
        return i >= 0 && i + 1 < n && keys_[static_cast<std::size_t>(i)].time <= t &&
               t < keys_[static_cast<std::size_t>(i) + 1].time;
    };
    // Forward playback usually stays in the hinted segment or enters the next one, so both are
    // tried before searching.
    if (!in(hint)) {
        if (in(hint + 1)) {
            ++hint;
        } else {
            // Finds the first key later than t; the one before it starts the segment. With key
            // times 0, 1, 1, 2 and t = 1 that is index 3, so segment 2, which skips the
            // zero-length one.
            auto it = std::upper_bound(keys_.begin(), keys_.end(), t,
                                       [](float v, const Keyframe& k) { return v < k.time; });
            // Sorted keys put t in [0, n - 2]; keys given a NaN time through set_keys do not sort, and
            // must not send the segment index out of the list.
            hint = std::clamp(static_cast<int>(it - keys_.begin()) - 1, 0, n - 2);
        }
    }
    return EvaluateSegment(hint, t);
}

// ---- codecs ---------------------------------------------------------------------------------------------

namespace {
bool ReadTangent(const nlohmann::json& v, float& out, FieldReader& r) {
    if (v.is_string()) {
        // JSON has no literal for infinity, so infinite tangents are written as strings.
        const std::string& s = v.get_ref<const std::string&>();
        if (s == "Infinity" || s == "inf") { out = std::numeric_limits<float>::infinity(); return true; }
        if (s == "-Infinity" || s == "-inf") { out = -std::numeric_limits<float>::infinity(); return true; }
        r.Error("expected a number or \"Infinity\"");
        return false;
    }
    double d = 0.0;
    // ReadFloat reports failure by adding to the error list, so a changed count means the value
    // must not be used.
    std::size_t before = r.errors.size();
    ReadFloat(v, d, r);
    if (r.errors.size() != before) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadFinite(const nlohmann::json& v, float& out, FieldReader& r) {
    double d = 0.0;
    std::size_t before = r.errors.size();
    ReadFloat(v, d, r);
    if (r.errors.size() != before) return false;
    // Tested after narrowing, because 1e39 is finite as a double but infinite as a float.
    if (!std::isfinite(static_cast<float>(d))) { r.Error("expected a finite number"); return false; }
    out = static_cast<float>(d);
    return true;
}
} // namespace

void FieldCodec<Keyframe>::Read(const nlohmann::json& v, Keyframe& o, FieldReader& r) {
    // Parsed into a local key and copied out only on success, so a bad key leaves the target
    // unchanged. Fields missing from the object form keep their Keyframe defaults.
    Keyframe k;
    if (v.is_array()) {
        if (v.size() != 2 && v.size() != 4) {
            r.Error("a key is [time, value] or [time, value, inTangent, outTangent]");
            return;
        }
        bool ok = ReadFinite(v[0], k.time, r) && ReadFinite(v[1], k.value, r);
        if (ok && v.size() == 4) ok = ReadTangent(v[2], k.inTangent, r) && ReadTangent(v[3], k.outTangent, r);
        if (ok) o = k;
        return;
    }
    if (!v.is_object()) {
        r.Error("expected a key: [time, value] or {\"time\", \"value\", ...}");
        return;
    }
    bool ok = true;
    for (auto it = v.begin(); it != v.end() && ok; ++it) {
        // The path lets an error name the field it occurred in; it is popped on failure too,
        // before the loop stops.
        r.fieldPath.push_back(it.key());
        if (it.key() == "time") ok = ReadFinite(it.value(), k.time, r);
        else if (it.key() == "value") ok = ReadFinite(it.value(), k.value, r);
        else if (it.key() == "inTangent") ok = ReadTangent(it.value(), k.inTangent, r);
        else if (it.key() == "outTangent") ok = ReadTangent(it.value(), k.outTangent, r);
        else { r.Error("unknown field"); ok = false; }
        r.fieldPath.pop_back();
    }
    if (ok) o = k;
}

void FieldCodec<AnimationCurve>::Read(const nlohmann::json& v, AnimationCurve& o, FieldReader& r) {
    static const Fields fields = [] { Fields f; AnimationCurve::Describe(f); return f; }();
    if (v.is_array()) {
        // The list form sets only the keys and leaves both wrap modes as they were.
        FieldCodec<std::vector<Keyframe>>::Read(v, o.keys_, r);
    } else if (v.is_object()) {
        fields.Read(&o, v, r);
    } else {
        r.Error("expected a curve: a list of keys or {\"keys\": [...]}");
        return;
    }
    // Both forms write the keys directly, in file order, so they must be sorted before Evaluate
    // can search them.
    o.SortKeys();
}

} // namespace dg
