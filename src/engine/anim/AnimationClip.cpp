/*
 * Builds animation clips and the data derived from them. Load looks in the cache, then reads a
 * JSON file and hands it to ClipParser, which fills the clip through SetCurve and AddEvent; a clip
 * with a single error is thrown away. Each change to the tracks ends in Rebuild, which groups them
 * by bone, packs curves with common key times into cubic coefficients and takes a new version
 * number. Cached clips are shared by everyone who loads the same path, so a private change needs a
 * Clone first.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "engine/resources/Resources.h"

namespace dg {

namespace {

// One counter serves all clips, and being atomic it hands out distinct numbers across threads too.
std::uint64_t NextVersion() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// The transparent comparison std::less<> lets Load search with a string_view without building a
// string.
std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> cache;
    return cache;
}

// Ties a transform channel's full property name to its enum value.
struct PropertyName {
    const char* name;
    AnimatedProperty kind;
};
constexpr PropertyName kProperties[] = {
    {"localPosition.x", AnimatedProperty::PositionX},    {"localPosition.y", AnimatedProperty::PositionY},
    {"localPosition.z", AnimatedProperty::PositionZ},    {"localRotation.x", AnimatedProperty::RotationX},
    {"localRotation.y", AnimatedProperty::RotationY},    {"localRotation.z", AnimatedProperty::RotationZ},
    {"localRotation.w", AnimatedProperty::RotationW},    {"localEulerAngles.x", AnimatedProperty::EulerX},
    {"localEulerAngles.y", AnimatedProperty::EulerY},    {"localEulerAngles.z", AnimatedProperty::EulerZ},
    {"localScale.x", AnimatedProperty::ScaleX},          {"localScale.y", AnimatedProperty::ScaleY},
    {"localScale.z", AnimatedProperty::ScaleZ},
};

} // namespace

// Only one argument travels with an event: the string wins over the float, the float over the
// integer. An event with none set sends the integer 0.
MessageArg AnimationEvent::argument() const {
    if (stringParameter) return *stringParameter;
    if (floatParameter) return *floatParameter;
    return intParameter.value_or(0);
}

AnimatedProperty AnimationClip::PropertyOf(std::string_view property) {
    for (const PropertyName& p : kProperties) if (property == p.name) return p.kind;
    // Every name outside the table counts as a named float, so a misspelt transform property is
    // not an error here but becomes a float track.
    return AnimatedProperty::Float;
}

std::shared_ptr<AnimationClip> AnimationClip::Clone() const {
    auto c = std::make_shared<AnimationClip>(*this);
    // The copy needs its own version, or it could not be told from the original once one of the
    // two is edited. It keeps path_ but is not put in the cache.
    c->version_ = NextVersion();
    return c;
}

void AnimationClip::set_length(float seconds) {
    // The negated comparison refuses NaN together with negative lengths; the old length stays.
    if (!(seconds >= 0.f) || !std::isfinite(seconds)) {
        Debug::LogError("AnimationClip \"" + name_ + "\": refused length " + std::to_string(seconds));
        return;
    }
    length_ = seconds;
}

void AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve, std::string component) {
    AnimatedProperty kind = PropertyOf(property);
    // Transform channels carry no component, so it is cleared before the search; otherwise the
    // same channel could end up in two tracks.
    if (kind != AnimatedProperty::Float) component.clear();
    auto it = std::find_if(tracks_.begin(), tracks_.end(), [&](const AnimationTrack& t) {
        return t.path == path && t.property == property && t.component == component;
    });
    // An empty curve means removal. A replaced curve keeps its place in tracks_, a new one goes to
    // the end.
    if (curve.length() == 0) {
        if (it != tracks_.end()) tracks_.erase(it);
    } else if (it != tracks_.end()) {
        it->curve = std::move(curve);
    } else {
        tracks_.push_back({std::move(path), std::move(property), std::move(component), kind, std::move(curve)});
    }
    // Bones and floats store track indexes, which an erase shifts, so they are remade at once on
    // each call.
    Rebuild();
}

void AnimationClip::ClearCurves() {
    tracks_.clear();
    Rebuild();
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // Inserts after events of equal time, so those keep the order in which they were added.
    auto it = std::upper_bound(events_.begin(), events_.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(it, std::move(e));
}

void AnimationClip::set_events(std::vector<AnimationEvent> events) {
    events_ = std::move(events);
    // The sort is stable for the same reason: events at one time stay in the order given.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

namespace {

// Modes other than Loop and PingPong are treated as holding the end values outside the keys, which
// is what the first and last values of a packed track express.
bool Clamps(WrapMode m) { return m != WrapMode::Loop && m != WrapMode::PingPong; }

// Packs curves that share their key times; false when they do not.
bool Pack(const std::vector<std::pair<AnimatedProperty, const AnimationCurve*>>& curves, AnimationClip::PackedTrack& out) {
    // Turns each span between two keys into a cubic a + b*u + c*u*u + d*u*u*u, with u running from
    // 0 to 1. The list must not be empty. The refusals all come before `out` is written.
    const AnimationCurve& c0 = *curves[0].second;
    const std::size_t n = c0.keys().size();
    if (n == 0) return false;
    for (auto& [prop, c] : curves) {
        if (c->keys().size() != n || !Clamps(c->preWrapMode()) || !Clamps(c->postWrapMode())) return false;
        // Compared exactly, because a single table of times stands for all the curves.
        for (std::size_t i = 0; i < n; ++i) if (c->keys()[i].time != c0.keys()[i].time) return false;
    }
    // Strictly rising times keep the span dt above zero for the division below.
    for (std::size_t i = 0; i + 1 < n; ++i) if (!(c0.keys()[i + 1].time > c0.keys()[i].time)) return false;
    const std::size_t comps = curves.size();
    out.comps = static_cast<int>(comps);
    out.times.resize(n);
    for (std::size_t i = 0; i < n; ++i) out.times[i] = c0.keys()[i].time;
    out.invSpans.assign(n - 1, 0.f);
    // Rounds the channels up to a multiple of four: 3 becomes 4, 7 becomes 8, 10 becomes 12. The
    // spare lanes stay 0.
    const std::size_t stride = (comps + 3) / 4 * 4;
    out.stride = static_cast<int>(stride);
    // Each span takes four rows of `stride` floats, one row per coefficient. With a single key
    // there are no spans, and only the first and last values are filled.
    out.coef.assign((n - 1) * stride * 4, 0.f);
    out.canonical = true;
    // Canonical means that lane k drives enum value k for each lane, with no channel left out
    // before or between.
    for (std::size_t k = 0; k < comps; ++k) out.canonical = out.canonical && static_cast<std::size_t>(curves[k].first) == k;
    for (std::size_t k = 0; k < comps; ++k) {
        const auto& keys = curves[k].second->keys();
        const std::size_t prop = static_cast<std::size_t>(curves[k].first);
        out.property[k] = static_cast<std::uint8_t>(prop);
        // The end values are indexed by property, the coefficients by lane; property[k] links the
        // two.
        out.first[prop] = keys.front().value;
        out.last[prop] = keys.back().value;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const Keyframe& a = keys[i];
            const Keyframe& b = keys[i + 1];
            const float dt = b.time - a.time;
            out.invSpans[i] = 1.f / dt;
            float* c = &out.coef[i * stride * 4 + k];
            c[0] = a.value;
            if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) continue; // a step holds a.value
            // Tangents are slopes per second; multiplying by the span makes them slopes per unit
            // of u.
            const float m0 = dt * a.outTangent, m1 = dt * b.inTangent;
            c[stride] = m0;
            // The Hermite form multiplied out. From 0 to 1 with flat tangents it gives c = 3 and d
            // = -2, so at u = 0.5 the value is 0.75 - 0.25 = 0.5.
            c[2 * stride] = -3.f * a.value - 2.f * m0 + 3.f * b.value - m1;
            c[3 * stride] = 2.f * a.value + m0 - 2.f * b.value + m1;
        }
    }
    return true;
}

} // namespace

// Remakes everything derived from tracks_ from scratch. Bones keep the order in which their paths
// first appear.
void AnimationClip::Rebuild() {
    bones_.clear();
    packed_.clear();
    floats_.clear();
    keyLength_ = 0.f;
    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        const AnimationTrack& t = tracks_[i];
        // Starts from 0, so a clip without tracks, or with keys only before time 0, has key length
        // 0.
        keyLength_ = std::max(keyLength_, t.curve.lastTime());
        if (t.kind == AnimatedProperty::Float) {
            floats_.push_back(static_cast<int>(i));
            continue;
        }
        auto b = std::find_if(bones_.begin(), bones_.end(), [&](const Bone& x) { return x.path == t.path; });
        if (b == bones_.end()) {
            Bone nb;
            nb.path = t.path;
            // -1 marks a channel without a track; the second loop relies on it to skip the gaps.
            nb.track.fill(-1);
            bones_.push_back(std::move(nb));
            // push_back may move the vector's storage, so the iterator is taken again.
            b = bones_.end() - 1;
        }
        const int k = static_cast<int>(t.kind);
        b->track[static_cast<std::size_t>(k)] = static_cast<int>(i);
        // One bit per animated channel: kind 3 sets the value 8.
        b->mask = static_cast<std::uint16_t>(b->mask | (1u << k));
    }
    // Runs once the bones are complete. Channels are gathered in enum order, not track order,
    // which is what lets Pack find a canonical layout.
    for (Bone& b : bones_) {
        std::vector<std::pair<AnimatedProperty, const AnimationCurve*>> curves;
        for (int k = 0; k < kTransformChannels; ++k) {
            const int idx = b.track[static_cast<std::size_t>(k)];
            if (idx >= 0) curves.emplace_back(static_cast<AnimatedProperty>(k), &tracks_[static_cast<std::size_t>(idx)].curve);
        }
        PackedTrack p;
        // A bone whose curves cannot be packed is not lost: its track indexes still lead to the
        // curves themselves.
        if (curves.empty() || !Pack(curves, p)) continue;
        b.packed = static_cast<int>(packed_.size());
        packed_.push_back(std::move(p));
    }
    // Reads packed_, so it has to follow the loop above.
    BuildSharedKeys();
    version_ = NextVersion();
}

void AnimationClip::BuildSharedKeys() {
    // Lays the coefficients out by span first and bone second, so that all bones of one moment lie
    // side by side. An empty table means there is no shared layout.
    sharedCoef_.clear();
    if (packed_.empty()) return;
    const std::vector<float>& times = packed_.front().times;
    for (const PackedTrack& p : packed_) {
        // One odd track rules out the table for the whole clip. A stride of 8 means 5 to 8
        // channels, such as a position with a quaternion.
        if (p.stride != 8 || p.times != times) return;
    }
    constexpr std::size_t kSegmentFloats = 32; // a, b, c, d of 8 lanes
    const std::size_t segments = times.size() - 1;
    sharedCoef_.resize(segments * packed_.size() * kSegmentFloats);
    for (std::size_t seg = 0; seg < segments; ++seg) {
        for (std::size_t k = 0; k < packed_.size(); ++k) {
            // A span of stride 8 fills 4 * 8 = 32 floats, so whole blocks can be copied. With 3
            // packed tracks, span 2 of track 1 lands at (2 * 3 + 1) * 32 = 224.
            const float* from = packed_[k].coef.data() + seg * kSegmentFloats;
            std::copy(from, from + kSegmentFloats, sharedCoef_.data() + (seg * packed_.size() + k) * kSegmentFloats);
        }
    }
}

// ---- loading --------------------------------------------------------------------------------------------

namespace {

// Builds the component curves of a vector track from keys [t, x, y, z(, w)].
enum class Interp { Linear, Smooth, Constant };

// Gives the keys marked `automatic` (authored without tangents) the tangents of the interpolation. Key times
// must increase strictly.
void AutoTangents(std::vector<Keyframe>& ks, const std::vector<bool>& automatic, Interp interp) {
    const std::size_t n = ks.size();
    auto slope = [&](std::size_t a, std::size_t b) { return (ks[b].value - ks[a].value) / (ks[b].time - ks[a].time); };
    // A lone key has no neighbour to take a slope from and keeps its tangents.
    for (std::size_t i = 0; i < n && n > 1; ++i) {
        if (!automatic[i]) continue;
        if (interp == Interp::Constant) {
            // An infinite tangent is the sign for a step; Pack recognises it and holds the left
            // key's value over the span.
            ks[i].inTangent = ks[i].outTangent = std::numeric_limits<float>::infinity();
        } else if (interp == Interp::Linear) {
            // Each side takes the slope of its own span. The end keys have only one span and use
            // it for both sides.
            ks[i].inTangent = i > 0 ? slope(i - 1, i) : slope(0, 1);
            ks[i].outTangent = i + 1 < n ? slope(i, i + 1) : slope(n - 2, n - 1);
        } else {
            // Inner keys take the slope between their two neighbours. For values 0, 1, 4 at times
            // 0, 1, 2 the middle tangent is (4 - 0) / 2 = 2, and the ends get 1 and 3.
            float s = i == 0 ? slope(0, 1) : (i + 1 == n ? slope(n - 2, n - 1) : slope(i - 1, i + 1));
            ks[i].inTangent = ks[i].outTangent = s;
        }
    }
}

// Splits rows of time and values into one curve per column. Each row must hold comps + 1 numbers
// with strictly rising times. Vector keys have no way to give tangents, so all are automatic.
std::vector<AnimationCurve> VectorCurves(const std::vector<std::vector<float>>& keys, int comps, Interp interp) {
    std::vector<AnimationCurve> out(static_cast<std::size_t>(comps));
    const std::size_t n = keys.size();
    const std::vector<bool> automatic(n, true);
    for (int c = 0; c < comps; ++c) {
        std::vector<Keyframe> ks(n);
        const std::size_t vi = static_cast<std::size_t>(c) + 1;
        for (std::size_t i = 0; i < n; ++i) ks[i] = Keyframe(keys[i][0], keys[i][vi]);
        AutoTangents(ks, automatic, interp);
        out[static_cast<std::size_t>(c)].set_keys(std::move(ks));
    }
    return out;
}

// Reads one clip object and gathers errors instead of stopping at the first, so a single load can
// report several. The clip may be left half filled; FromJson discards it in that case.
class ClipParser {
public:
    // Keeps a reference to the caller's error list, which must outlive the parser.
    ClipParser(std::vector<std::string>& errors, std::string where) : errors_(errors), where_(std::move(where)) {}

    void Error(const std::string& at, const std::string& message) {
        errors_.push_back(where_ + (at.empty() ? "" : ": " + at) + ": " + message);
    }

    bool Number(const nlohmann::json& v, const std::string& at, float& out) {
        // The limit lies below the largest float, about 3.4e38, so the conversion cannot turn a
        // big double into infinity.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || std::fabs(v.get<double>()) > 3.0e38) {
            Error(at, "expected a finite number");
            return false;
        }
        out = static_cast<float>(v.get<double>());
        return true;
    }

    void Clip(const nlohmann::json& j, AnimationClip& clip) {
        if (!j.is_object()) { Error("", "expected a clip object"); return; }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            const nlohmann::json& v = it.value();
            if (k == "name") {
                if (v.is_string()) clip.set_name(v.get<std::string>());
                else Error(k, "expected a string");
            } else if (k == "length") {
                float f = 0.f;
                if (Number(v, k, f)) {
                    // Tested here because set_length would merely log the refusal, and the clip
                    // would then load without an error.
                    if (f < 0.f) Error(k, "must not be negative");
                    else clip.set_length(f);
                }
            } else if (k == "frameRate") {
                float f = 0.f;
                if (Number(v, k, f)) {
                    if (f <= 0.f) Error(k, "must be positive");
                    else clip.set_frameRate(f);
                }
            } else if (k == "wrapMode") {
                WrapMode m = WrapMode::Default;
                FieldReader r;
                FieldCodec<WrapMode>::Read(v, m, r);
                // The codec's own messages are dropped in favour of this one, which names the
                // accepted words.
                if (!r.errors.empty() || !ValidWrap(m)) Error(k, "expected Default, Once, Loop, PingPong or ClampForever");
                else clip.set_wrapMode(m);
            } else if (k == "tracks") {
                if (!v.is_array()) { Error(k, "expected a list"); continue; }
                // A faulty track does not end the loop, so the remaining ones are checked too.
                for (std::size_t i = 0; i < v.size(); ++i) Track(v[i], "tracks[" + std::to_string(i) + "]", clip);
            } else if (k == "events") {
                if (!v.is_array()) { Error(k, "expected a list"); continue; }
                for (std::size_t i = 0; i < v.size(); ++i) Event(v[i], "events[" + std::to_string(i) + "]", clip);
            } else {
                Error(k, "unknown field");
            }
        }
    }

private:
    static bool ValidWrap(WrapMode m) {
        return m == WrapMode::Default || m == WrapMode::Once || m == WrapMode::Loop || m == WrapMode::PingPong ||
               m == WrapMode::ClampForever;
    }

    void Track(const nlohmann::json& t, const std::string& at, AnimationClip& clip) {
        if (!t.is_object()) { Error(at, "expected a track object"); return; }
        std::string path, property, component, interpolation = "linear";
        // Points into the caller's JSON to spare a copy of what may be a long list.
        const nlohmann::json* keys = nullptr;
        nlohmann::json wraps = nlohmann::json::object();
        for (auto it = t.begin(); it != t.end(); ++it) {
            const std::string& k = it.key();
            const nlohmann::json& v = it.value();
            auto str = [&](std::string& out) {
                if (v.is_string()) out = v.get<std::string>();
                else Error(at + "." + k, "expected a string");
            };
            if (k == "path") str(path);
            else if (k == "property") str(property);
            else if (k == "component") str(component);
            else if (k == "interpolation") str(interpolation);
            else if (k == "keys") keys = &v;
            else if (k == "preWrapMode" || k == "postWrapMode") wraps[k] = v;
            else Error(at + "." + k, "unknown field");
        }
        // These checks wait until the loop is over, because the fields may come in any order.
        if (property.empty()) { Error(at, "a track needs a \"property\""); return; }
        if (!keys || !keys->is_array() || keys->empty()) { Error(at + ".keys", "expected a non-empty list of keys"); return; }
        if (!path.empty() && (path.front() == '/' || path.back() == '/')) { Error(at + ".path", "a relative path \"a/b\""); return; }

        Interp interp = Interp::Linear;
        if (interpolation == "smooth") interp = Interp::Smooth;
        else if (interpolation == "constant") interp = Interp::Constant;
        else if (interpolation != "linear") { Error(at + ".interpolation", "expected linear, smooth or constant"); return; }

        // Whole vectors are split into component curves further down. A single channel such as
        // "localPosition.x" takes the one-value branch, like a named float.
        const bool vectorTrack = property == "localPosition" || property == "localScale" ||
                                 property == "localEulerAngles" || property == "localRotation";
        if (!vectorTrack) {
            AnimationCurve curve;
            FieldReader r;
            r.file = where_;
            r.objectPath = at;
            // Puts wrap modes and keys back into one object, the form the curve codec reads.
            nlohmann::json record = wraps;
            record["keys"] = *keys;
            FieldCodec<AnimationCurve>::Read(record, curve, r);
            for (auto& e : r.errors) errors_.push_back(e);
            if (!r.errors.empty()) return;
            if (AnimationClip::PropertyOf(property) != AnimatedProperty::Float && !component.empty()) {
                Error(at + ".component", "only named float tracks take a component");
                return;
            }
            // Keys authored without tangents follow the track's interpolation.
            std::vector<bool> automatic;
            // The curve's keys are used in time order while the file may list them otherwise, so
            // the flags are sorted by time as well. A key with tangents at 1 second listed before
            // a plain one at 0 gives the flags true, false.
            std::vector<std::pair<float, bool>> byTime;
            for (const nlohmann::json& k : *keys) {
                // Giving one of the two tangents is enough to count as authored; AutoTangents then
                // leaves both as they were read.
                const bool tangents = (k.is_array() && k.size() == 4) ||
                                      (k.is_object() && (k.contains("inTangent") || k.contains("outTangent")));
                byTime.emplace_back(k.is_array() ? k[0].get<float>() : k.value("time", 0.f), !tangents);
            }
            std::stable_sort(byTime.begin(), byTime.end(), [](auto& a, auto& b) { return a.first < b.first; });
            std::vector<Keyframe> ks = curve.keys();
            for (std::size_t i = 0; i < ks.size(); ++i) {
                // Equal times would make AutoTangents divide by zero when it takes a slope.
                if (i > 0 && !(ks[i].time > ks[i - 1].time)) { Error(at + ".keys", "key times must differ"); return; }
                automatic.push_back(byTime[i].second);
            }
            AutoTangents(ks, automatic, interp);
            curve.set_keys(std::move(ks));
            clip.SetCurve(path, property, std::move(curve), component);
            return;
        }
        if (!component.empty()) { Error(at + ".component", "only named float tracks take a component"); return; }
        if (!wraps.empty()) { Error(at, "wrap modes are for single-value tracks"); return; }

        int comps = -1;
        std::vector<std::vector<float>> rows;
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const nlohmann::json& k = (*keys)[i];
            const std::string kat = at + ".keys[" + std::to_string(i) + "]";
            if (!k.is_array() || (k.size() != 4 && k.size() != 5)) {
                Error(kat, "expected [time, x, y, z] (or [time, x, y, z, w] for a quaternion)");
                return;
            }
            // The first number is the time, so 4 entries mean three components and 5 mean a
            // quaternion.
            int c = static_cast<int>(k.size()) - 1;
            if (comps >= 0 && c != comps) { Error(kat, "every key needs the same number of values"); return; }
            comps = c;
            std::vector<float> row(k.size());
            for (std::size_t j = 0; j < k.size(); ++j) if (!Number(k[j], kat, row[j])) return;
            // Rows are not sorted here: vector keys must already stand in rising order, unlike
            // those of single-value tracks.
            if (!rows.empty() && !(row[0] > rows.back()[0])) { Error(kat, "key times must increase"); return; }
            rows.push_back(std::move(row));
        }
        const char* names[4] = {".x", ".y", ".z", ".w"};
        std::string base = property;
        if (comps == 4) {
            if (property != "localRotation") { Error(at + ".keys", "only localRotation takes quaternion keys"); return; }
            // Neighbouring keys on the same hemisphere, so that the components travel the short way round.
            for (std::size_t i = 0; i < rows.size(); ++i) {
                Quaternion q(rows[i][1], rows[i][2], rows[i][3], rows[i][4]);
                float m = std::sqrt(Quaternion::Dot(q, q));
                // Stops a division by almost nothing in the normalisation that follows.
                if (m < 1e-6f) { Error(at + ".keys[" + std::to_string(i) + "]", "a zero quaternion"); return; }
                for (int j = 1; j <= 4; ++j) rows[i][static_cast<std::size_t>(j)] /= m;
                if (i > 0) {
                    float d = 0.f;
                    for (std::size_t j = 1; j <= 4; ++j) d += rows[i][j] * rows[i - 1][j];
                    // q and -q are the same rotation, so the key is negated when it points away
                    // from the one before. After (0, 0, 0, 1), a key (0, 0, 0, -1) is turned into
                    // (0, 0, 0, 1), and w stays at 1 instead of passing through 0. The previous
                    // row has already been adjusted, so the choice carries along the track.
                    if (d < 0.f) for (std::size_t j = 1; j <= 4; ++j) rows[i][j] = -rows[i][j];
                }
            }
        } else if (property == "localRotation") {
            // Angles are not brought to the short way round: keys 0 and 350 run through the whole
            // 350 degrees.
            base = "localEulerAngles"; // three numbers: Euler angles in degrees
        }
        // Each component becomes a track of its own, so a later track for the same path and
        // property replaces the earlier curves.
        std::vector<AnimationCurve> curves = VectorCurves(rows, comps, interp);
        for (int c = 0; c < comps; ++c)
            clip.SetCurve(path, base + names[c], std::move(curves[static_cast<std::size_t>(c)]));
    }

    void Event(const nlohmann::json& e, const std::string& at, AnimationClip& clip) {
        if (!e.is_object()) { Error(at, "expected an event object"); return; }
        AnimationEvent ev;
        // `ok` turns false at the first fault but reading goes on, so the other fields are still
        // checked while the event itself is not added.
        bool hasTime = false, ok = true;
        for (auto it = e.begin(); it != e.end(); ++it) {
            const std::string& k = it.key();
            const nlohmann::json& v = it.value();
            const std::string kat = at + "." + k;
            if (k == "time") {
                // Number stands first so that it runs, and reports, even when `ok` is already
                // false.
                ok = Number(v, kat, ev.time) && ok;
                hasTime = true;
            } else if (k == "functionName") {
                if (v.is_string() && !v.get_ref<const std::string&>().empty()) ev.functionName = v.get<std::string>();
                else { Error(kat, "expected a message name"); ok = false; }
            } else if (k == "int") {
                // The unsigned test catches values above the signed 64-bit range:
                // 18446744073709551615 would read as -1 there and pass both limits.
                if (v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                    v.get<std::int64_t>() <= std::numeric_limits<int>::max() &&
                    !(v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())))
                    ev.intParameter = static_cast<int>(v.get<std::int64_t>());
                else { Error(kat, "expected a 32-bit integer"); ok = false; }
            } else if (k == "float") {
                float f = 0.f;
                if (Number(v, kat, f)) ev.floatParameter = f;
                else ok = false;
            } else if (k == "string") {
                if (v.is_string()) ev.stringParameter = v.get<std::string>();
                else { Error(kat, "expected a string"); ok = false; }
            } else {
                Error(kat, "unknown field");
                ok = false;
            }
        }
        if (!hasTime) { Error(at, "an event needs a \"time\""); ok = false; }
        // Asked only while `ok` holds, so a name already reported as bad is not reported twice.
        if (ev.functionName.empty() && ok) { Error(at, "an event needs a \"functionName\""); ok = false; }
        if (ok) clip.AddEvent(std::move(ev));
    }

    std::vector<std::string>& errors_;
    std::string where_;
};

} // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& json, std::string name,
                                                       std::vector<std::string>& errors, const std::string& where) {
    auto clip = std::make_shared<AnimationClip>(std::move(name));
    // The caller's list may already hold errors from elsewhere, so only growth during this parse
    // counts as failure.
    std::size_t before = errors.size();
    ClipParser(errors, where).Clip(json, *clip);
    if (errors.size() != before) return nullptr;
    return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::Load(std::string_view path) {
    auto& cache = Cache();
    // Only successful loads are stored; a path that failed is tried afresh, and logged again, on
    // the next call.
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    if (!Resources::IsSafePath(path)) {
        Debug::LogError("AnimationClip: refused path \"" + std::string(path) + "\"");
        return nullptr;
    }
    std::optional<std::filesystem::path> file = Resources::FindFile(path, {".json"});
    if (!file) {
        Debug::LogError("AnimationClip: no clip at \"" + std::string(path) + "\"");
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        Debug::LogError("AnimationClip: cannot read \"" + file->string() + "\"");
        return nullptr;
    }
    // The last argument turns exceptions off; bad text yields a discarded value, tested below.
    nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    std::string where = std::string(path) + ".json";
    if (json.is_discarded()) {
        Debug::LogError(where + ": not valid JSON; the clip is not loaded");
        return nullptr;
    }
    // The default name is the part after the last slash: "enemies/walk" gives "walk". A "name"
    // field in the file overrides it.
    std::string name(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1));
    std::vector<std::string> errors;
    auto clip = FromJson(json, name, errors, where);
    if (!clip) {
        for (const std::string& e : errors) Debug::LogError(e);
        Debug::LogError(where + ": the clip is not loaded");
        return nullptr;
    }
    // Set before the clip enters the cache, so each clip found there knows its path.
    clip->path_ = std::string(path);
    cache.emplace(std::string(path), clip);
    return clip;
}

// Clips still held by someone live on; the next Load of their path reads the file again and gives
// a separate object.
void AnimationClip::ClearCache() { Cache().clear(); }

void FieldCodec<std::shared_ptr<AnimationClip>>::Read(const nlohmann::json& v, std::shared_ptr<AnimationClip>& o,
                                                     FieldReader& r) {
    // Null clears the field, whereas a wrong type or a failed load reports an error and leaves the
    // old clip in place.
    if (v.is_null()) { o.reset(); return; }
    if (!v.is_string()) { r.Error("expected a clip resource path"); return; }
    auto clip = AnimationClip::Load(v.get_ref<const std::string&>());
    if (!clip) { r.Error("clip \"" + v.get<std::string>() + "\" could not be loaded"); return; }
    o = std::move(clip);
}

} // namespace dg
