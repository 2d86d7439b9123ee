#include "battle/FastColliderNode.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>
#include <vector>

#include "battle/FastCollider.h"
#include "engine/core/GameObject.h"
#include "engine/core/TransformEdits.h"
#include "engine/math/SameBits.h"
#include "engine/time/Time.h"
#include "foundation/VorFramework/MathfEx.h"
#include "zombies/ZombieBase.h"

namespace KelProject {

using dg::SameBits;
using dg::Vector3;
using VorFramework::MathfEx;

void FastColliderNode::Describe(dg::Fields& f) {
    f.Field("transform", &FastColliderNode::transform)
     .Field("firstPt",   &FastColliderNode::firstPt)
     .Field("lastPt",    &FastColliderNode::lastPt)
     .Field("radius",    &FastColliderNode::radius)
     .Field("name",      &FastColliderNode::name);
}

namespace {

// Pulls p toward start by the given length along (p - start). A point on the start stays there: the shot
// began inside the capsule and there is no direction to pull along.
Vector3 PullToward(Vector3 start, Vector3 p, float length) {
    const Vector3 d = p - start;
    const float m = d.magnitude();
    if (m == 0.f) return start;
    return start + d * (1.f - length / m);
}

// A point of the bone's space in the world, as the bone's position, rotation and scale place it.
Vector3 ToWorld(const dg::Transform& t, Vector3 local) {
    return t.position() + t.rotation() * Vector3::Scale(local, t.lossyScale());
}


// The bounding-sphere screens ahead of the exact tests. The exact segment test rounds by a few units in the last
// place of the lengths and coordinates it combines (shot start to axis, shot, axis), and so does the screen; the
// screen's bound grows by 2^-18 of their sum (ShotSegment::kRounding), many times both. So a capsule the screen
// turns away misses the exact test too, at any distance from the origin: the screen only saves work. NaN or
// infinite values never turn a capsule away: the bound or the distance is not finite, every comparison fails and
// the exact test decides.
constexpr float kRounding = ShotSegment::kRounding;

// Half the axis and the allowance for the rounding that comes with the capsule's place and length.
float AxisBound(Vector3 center, float halfAxis) {
    return halfAxis + kRounding * (2.f * ShotSegment::Size(center) + 4.f * halfAxis);
}

// True when the shot passes the axis' midpoint farther than the axis bound plus reach, so that no point of the
// shot comes within reach of the axis. The exact tests square the reach, so its size counts, not its sign.
[[gnu::always_inline]] inline bool BeyondReach(Vector3 center, float axisBound, float reach, const ShotSegment& shot) {
    const float r = std::fabs(reach);
    const float bound = axisBound + r * (1.f + kRounding) + shot.margin;
    const float b2 = bound * bound;
    const Vector3 w = center - shot.start;
    const float c1 = Vector3::Dot(w, shot.dir);
    if (c1 <= 0.f) return Vector3::Dot(w, w) > b2;                   // nearest to the start
    if (c1 >= shot.dirSqr) return (w - shot.dir).sqrMagnitude() > b2; // nearest to the end
    // Square to the shot: |w x dir| / |dir|, whose rounding stays a few units in the last place of |w|, unlike
    // the difference |w|^2 - (w . dir)^2 / |dir|^2.
    return Vector3::Cross(w, shot.dir).sqrMagnitude() > b2 * shot.dirSqr;
}

// The largest stretch a local scale gives any length.
float MaxStretch(Vector3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

// What the reach bounds are measured from: the nearest ancestor (or the bone itself) carrying a zombie, else the
// top of the bone's hierarchy.
const dg::Transform* ZombieAnchor(const dg::Transform& bone) {
    const dg::Transform* found = &bone;
    for (const dg::Transform* t = &bone; t; t = t->parent()) {
        found = t;
        if (t->GetComponent<ZombieBase>()) break;
    }
    return found;
}

// The zone bounds' allowance for rounding, like the capsules' own reach bound, on the lengths and coordinates
// involved, the place's distance from the anchor's origin among them.
float ReachAllowance(Vector3 world, float reach, Vector3 local, float stretch) {
    return kRounding * (4.f * ShotSegment::Size(world) + 8.f * reach + 8.f * local.magnitude() * stretch);
}

} // namespace

void FastColliderNode::Init(std::string nodeName, dg::Transform* bone) {
    name = std::move(nodeName);
    transform = bone;
    firstPt = Vector3(1, 0, 0);
    lastPt = Vector3(-1, 0, 0);
    radius = 0.5f;
}

inline bool FastColliderNode::ComputeWorld(Vector3& a, Vector3& b, float& r) const {
    const dg::Transform* t = transform.get();
    if (!t) return false;
    const Vector3 pos = t->position();
    const dg::Quaternion rot = t->rotation();
    const Vector3 scale = t->lossyScale();
    a = pos + rot * Vector3::Scale(firstPt, scale);
    b = pos + rot * Vector3::Scale(lastPt, scale);
    r = radius * scale.x;
    return true;
}

Vector3 FastColliderNode::GetWorldFirstPt() const {
    const dg::Transform* t = transform.get();
    return t ? ToWorld(*t, firstPt) : Vector3();
}

Vector3 FastColliderNode::GetWorldLastPt() const {
    const dg::Transform* t = transform.get();
    return t ? ToWorld(*t, lastPt) : Vector3();
}

float FastColliderNode::GetWorldRadius() const {
    const dg::Transform* t = transform.get();
    return t ? radius * t->lossyScale().x : 0.f;
}

Vector3 FastColliderNode::GetWorldCenter() const {
    const dg::Transform* t = transform.get();
    return t ? ToWorld(*t, (firstPt + lastPt) * 0.5f) : Vector3();
}

inline bool FastColliderNode::LiveCurrent(const LiveWorld& w, const dg::Transform& t) const {
    // Any change of the bone's world pose (its own or an ancestor's, a new parent) raises its change version.
    // The held block is never freed while held, so a bone made later can never share it.
    return w.version == t.changeVersion() && w.bone.block() == transform.block() && w.bone.rawUnchecked() == &t &&
           SameBits(w.firstPt, firstPt) && SameBits(w.lastPt, lastPt) && SameBits(w.radius, radius);
}

inline bool FastColliderNode::LiveCurrent(const dg::Transform& t) const { return LiveCurrent(live_, t); }

// Inline (callers in this file only): the thin test of a crowd runs through here once per capsule.
inline const FastColliderNode::LiveWorld* FastColliderNode::Live() const {
    const dg::Transform* t = transform.get();
    if (!t) return nullptr;
    if (!LiveCurrent(*t)) RefillLive(*t);
    return &live_;
}

bool FastColliderNode::UnbuiltBeyondReach(const dg::Transform& bone, const ShotSegment& shot) const {
    // The bound kept from the last shot stands while no transform from the bone to the anchor has changed.
    auto versionsUpTo = [&bone](const dg::Transform* anchor) {
        std::uint64_t sum = 0;
        const dg::Transform* t = &bone;
        for (; t && t != anchor; t = t->parent()) sum += t->changeVersion();
        return t ? sum + t->changeVersion() : ~std::uint64_t{0};
    };
    if (reach_.bound >= 0.f && reach_.anchor == anchor_.get() && reach_.anchor &&
        SameBits(reach_.firstPt, firstPt) && SameBits(reach_.lastPt, lastPt) && SameBits(reach_.radius, radius) &&
        versionsUpTo(reach_.anchor) == reach_.versions)
        return BeyondReach(reach_.center, reach_.bound, 0.f, shot);
    // A point within `reach` of the origin of a bone's space lies within |local position| + reach x the largest
    // stretch of its local scale of the parent's origin, whatever the bone's turn: walked up to the anchor, that
    // bounds the capsule around the anchor's origin in the anchor's space.
    const float extent = Extent();
    auto reachBelow = [&](const dg::Transform* anchor, const dg::Transform*& reached) {
        float reach = extent;
        const dg::Transform* t = &bone;
        for (; t && t != anchor; t = t->parent()) {
            if (!t->parent() && !anchor) break; // the top of the hierarchy is the anchor
            reach = t->localPosition().magnitude() + reach * MaxStretch(t->localScale());
        }
        reached = t;
        return reach;
    };
    const dg::Transform* anchor = anchor_.get();
    const dg::Transform* reached = nullptr;
    float reach = reachBelow(anchor, reached);
    if (!anchor || reached != anchor) {
        // First use, or the bone moved to another hierarchy.
        const dg::Transform* found = ZombieAnchor(bone);
        anchor_ = dg::Ref<dg::Transform>(const_cast<dg::Transform*>(found));
        anchor = found;
        reach = reachBelow(anchor, reached);
    }
    // The anchor's own world stretch, from its scale and its ancestors' (a turned, unevenly scaled parent skews,
    // so the product of the largest stretches, not the world scale, bounds it).
    float stretch = 1.f;
    for (const dg::Transform* t = anchor; t; t = t->parent()) stretch *= MaxStretch(t->localScale());
    const Vector3 center = anchor->position();
    // Lengths and turns round differently from the bones' matrices: the same allowance as the capsule screens,
    // on the lengths and coordinates involved. A NaN or infinite bound turns nothing away.
    const float world = reach * stretch;
    const float bound = world + kRounding * (4.f * ShotSegment::Size(center) + 8.f * world);
    if (bound >= 0.f) {
        // Field by field: a whole struct built on the stack and copied in is read back in wider pieces than it
        // was written, which the processor cannot forward, and every capsule of a moved crowd paid that stall.
        reach_.versions = versionsUpTo(anchor);
        reach_.anchor = anchor;
        reach_.firstPt = firstPt;
        reach_.lastPt = lastPt;
        reach_.radius = radius;
        reach_.center = center;
        reach_.bound = bound;
    } else {
        reach_.bound = -1.f; // NaN: nothing kept, the exact test decides
    }
    return BeyondReach(center, bound, 0.f, shot);
}

// ---- the zombie's reach bound ---------------------------------------------------------------------------------

// The bones of a zombie's capsules up to its anchor, and the capsules' reach in them. A point within `reach` of a
// bone's origin lies within |local position| + reach x the largest stretch of its local scale of the parent's
// origin, whatever the bone's turn. The bones hung straight from the anchor (the hips, in a skeleton) sit at their
// local positions in the anchor's space whatever the pose; so each bone carries the place of its topmost bone
// below the anchor and an offset and factor (off + reach x mul) that take a reach in its space to one around that
// place, and the zone is the sphere around the middle of those reaches that holds them all. Turns never enter
// it: after an animation step that turned every bone, one walk of the zone's bones (lengths and scales only)
// renews the bound, and the capsules of a zombie the shot passes far away are turned away by one sphere test
// each, their bones not read nor their world matrices rebuilt.
struct FastColliderNode::Zone {
    struct Link {
        dg::Ref<dg::Transform> bone; // holds the bone's liveness block, so no later bone can pass for it
        int parent = -1;             // index of the parent's link; -1: the anchor
        const dg::Transform* above = nullptr; // the parent's bone, or the anchor
        Vector3 at;                  // the place of its topmost bone below the anchor, in the anchor's space
        float off = 0.f, mul = 1.f;
        // The bone's local place and scale the chain's reaches were last worked out from.
        Vector3 localPosition, localScale;
    };
    struct Member {
        int link = -1;      // the capsule's bone; -1: the anchor itself
        float extent = 0.f; // the capsule's reach around its bone's origin, in the bone's space
        // The capsule's reach around its topmost bone's place (the anchor's origin for a capsule on the anchor),
        // in the anchor's space: it changes only with the chain's lengths and scales.
        Vector3 localCenter;
        float localBound = 0.f;
        // Renewed with the zone: the capsule's own sphere in the world, around its topmost bone's place.
        Vector3 center;
        float bound = 0.f;
    };

    // One capsule of a shape in the flat list: what it joined with (its bone and authored values, which every
    // shot compares with the capsule's own), its sphere's entry among the members, and its live world values.
    // The bone is only compared, never followed: the capsule's own handle says whether it is still alive.
    struct Flat {
        const FastCollider* owner = nullptr; // the shape whose list holds the capsule
        const dg::Transform* bone = nullptr;
        const void* boneBlock = nullptr;
        Vector3 firstPt, lastPt;
        float radius = 0.f;
        std::size_t member = 0;
        LiveWorld live;

        // Whether the capsule still stands as it joined.
        bool Joined(const FastColliderNode& n) const {
            return bone == n.transform.rawUnchecked() && boneBlock == n.transform.block().get() &&
                   SameBits(firstPt, n.firstPt) && SameBits(lastPt, n.lastPt) && SameBits(radius, n.radius);
        }
    };

    dg::Ref<dg::Transform> anchor;
    std::vector<Link> links; // parents before children
    std::vector<Member> members;
    // The shapes' capsules, each shape's in one run in its list order; cleared with the members.
    std::vector<Flat> flat;
    // Raised whenever the links and members are cleared: every capsule joins again.
    std::uint64_t round = 1;
    // The transform edit count the bound was renewed at; ~0 forces a renewal.
    std::uint64_t edits = ~std::uint64_t{0};
    bool usable = false; // the bound may turn shots away
    // The chain's reaches (the links' places and factors, the members' local spheres, mid and radius) stand for
    // the links' local places and scales as last read: an animation step turns bones without moving or
    // scaling them, and the renewal after it only compares those values and places the zone anew.
    bool shapeKnown = false;
    Vector3 mid;                 // the middle of the capsules' reaches, in the anchor's space
    float localRadius = 0.f;     // the radius around it that holds them all, in the anchor's space
    bool shapeFinite = false;    // no NaN among the reaches
    // The last shot tested against the bound and its answer, for the zombie's other capsules on that shot.
    std::uint64_t verdictShot = 0;
    bool verdictBeyond = false;
    // The members' spheres are made from the renewal's values only for a shot the zone lets through.
    bool membersInWorld = false;
    float stretch = 1.f;    // the anchor's largest world stretch, at the renewal
    dg::Matrix4x4 toWorld; // the anchor's world matrix, at the renewal
    Vector3 center;      // the middle of the capsules' reaches, in the world
    float bound = 0.f;   // the radius around it, allowance for rounding included

    // Members are added each time a capsule's authored values change; past this many, start again.
    static constexpr std::size_t kMaxMembers = 128;

    static std::shared_ptr<Zone> For(const dg::Transform& anchor);
    // Adds the capsule on bone (below or at the anchor) of the given extent.
    void Add(const dg::Transform& bone, float extent);
    void Clear();
    // Renews the bound when any transform was edited since; whether it may turn shots away.
    bool Current() { return edits == dg::TransformEdits::count ? usable : Renew(); }
    bool Renew();
    // The chain's reaches from the links' local values as last read.
    void Shape();
    // The members' spheres in the world, for the bound as last renewed.
    void PlaceMembers();
};

std::shared_ptr<FastColliderNode::Zone> FastColliderNode::Zone::For(const dg::Transform& anchor) {
    // Zones by anchor, held weakly: a zone lives as long as a capsule holds it. A dead anchor's address may come
    // back for a new transform, which the held anchor's liveness tells apart.
    static std::unordered_map<const dg::Transform*, std::weak_ptr<Zone>> zones;
    static std::size_t pruneAt = 64;
    std::weak_ptr<Zone>& slot = zones[&anchor];
    if (std::shared_ptr<Zone> z = slot.lock(); z && z->anchor.get() == &anchor) return z;
    auto z = std::make_shared<Zone>();
    z->anchor = dg::Ref<dg::Transform>(const_cast<dg::Transform*>(&anchor));
    slot = z;
    if (zones.size() >= pruneAt) {
        std::erase_if(zones, [](const auto& entry) { return entry.second.expired(); });
        pruneAt = std::max<std::size_t>(64, 2 * zones.size());
    }
    return z;
}

void FastColliderNode::Zone::Clear() {
    links.clear();
    members.clear();
    flat.clear();
    ++round;
    edits = ~std::uint64_t{0};
    usable = false;
    shapeKnown = false;
    verdictShot = 0;
}

void FastColliderNode::Zone::Add(const dg::Transform& bone, float extent) {
    if (members.size() >= kMaxMembers) Clear();
    const dg::Transform* top = anchor.rawUnchecked();
    std::vector<const dg::Transform*> chain; // from the bone up, the anchor left out
    for (const dg::Transform* t = &bone; t != top; t = t->parent()) chain.push_back(t);
    int parent = -1;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const auto found = std::find_if(links.begin(), links.end(),
                                        [t = *it](const Link& l) { return l.bone.rawUnchecked() == t; });
        if (found != links.end()) {
            parent = static_cast<int>(found - links.begin());
            continue;
        }
        const dg::Transform* above = parent < 0 ? top : links[static_cast<std::size_t>(parent)].bone.rawUnchecked();
        links.push_back(Link{dg::Ref<dg::Transform>(const_cast<dg::Transform*>(*it)), parent, above, Vector3(), 0.f,
                             1.f, (*it)->localPosition(), (*it)->localScale()});
        parent = static_cast<int>(links.size()) - 1;
    }
    members.push_back(Member{parent, extent, Vector3(), 0.f, Vector3(), 0.f});
    edits = ~std::uint64_t{0};
    shapeKnown = false;
}

bool FastColliderNode::Zone::Renew() {
    edits = dg::TransformEdits::count;
    usable = false;
    verdictShot = 0;
    const dg::Transform* a = anchor.get();
    if (!a) {
        Clear();
        return false;
    }
    bool same = shapeKnown;
    for (Link& l : links) {
        const dg::Transform* t = l.bone.get();
        // A bone gone, or moved out of the chain it was added on: every capsule joins again.
        if (!t || t->parent() != l.above) [[unlikely]] {
            Clear();
            return false;
        }
        const Vector3 position = t->localPosition(), scale = t->localScale();
        if (!(SameBits(position, l.localPosition) & SameBits(scale, l.localScale))) {
            l.localPosition = position;
            l.localScale = scale;
            same = false;
        }
    }
    if (!same) Shape();
    stretch = 1.f;
    for (const dg::Transform* t = a; t; t = t->parent()) stretch *= MaxStretch(t->localScale());
    toWorld = a->localToWorldMatrix();
    center = toWorld.MultiplyPoint3x4(mid);
    const float world = localRadius * stretch;
    bound = world + ReachAllowance(center, world, mid, stretch);
    membersInWorld = false;
    usable = shapeFinite && !members.empty() && bound >= 0.f;
    return usable;
}

void FastColliderNode::Zone::Shape() {
    for (Link& l : links) {
        const Link* p = l.parent < 0 ? nullptr : &links[static_cast<std::size_t>(l.parent)];
        const float own = MaxStretch(l.localScale);
        if (p) {
            l.at = p->at;
            l.off = p->off + l.localPosition.magnitude() * p->mul;
            l.mul = p->mul * own;
        } else {
            l.at = l.localPosition;
            l.off = 0.f;
            l.mul = own;
        }
    }
    // Each capsule's reach around its topmost bone's place (the anchor's origin for a capsule on the anchor),
    // and the box of them all.
    constexpr float inf = std::numeric_limits<float>::infinity();
    Vector3 lo(inf, inf, inf), hi(-inf, -inf, -inf);
    for (Member& m : members) {
        const Link* l = m.link < 0 ? nullptr : &links[static_cast<std::size_t>(m.link)];
        const Vector3 at = l ? l->at : Vector3();
        const float r = l ? l->off + m.extent * l->mul : m.extent;
        m.localCenter = at;
        m.localBound = r;
        lo = Vector3(std::min(lo.x, at.x - r), std::min(lo.y, at.y - r), std::min(lo.z, at.z - r));
        hi = Vector3(std::max(hi.x, at.x + r), std::max(hi.y, at.y + r), std::max(hi.z, at.z + r));
    }
    mid = (lo + hi) * 0.5f;
    // A NaN anywhere leaves a comparison false: the bound is kept unusable and the capsules decide.
    float radius = 0.f;
    bool finite = true;
    for (const Member& m : members) {
        const float reach = Vector3::Distance(mid, m.localCenter) + m.localBound;
        finite = finite && m.localBound >= 0.f && reach >= 0.f;
        radius = std::max(radius, reach);
    }
    localRadius = radius;
    shapeFinite = finite;
    shapeKnown = true;
}

void FastColliderNode::Zone::PlaceMembers() {
    for (Member& m : members) {
        m.center = toWorld.MultiplyPoint3x4(m.localCenter);
        const float world = m.localBound * stretch;
        m.bound = world + ReachAllowance(m.center, world, m.localCenter, stretch);
    }
    membersInWorld = true;
}

bool FastColliderNode::JoinZone() const {
    const dg::Transform* bonePtr = transform.get();
    if (!bonePtr) return false;
    const dg::Transform& bone = *bonePtr;
    const dg::Transform* anchor = ZombieAnchor(bone);
    if (!zone_ || zone_->anchor.get() != anchor) zone_ = Zone::For(*anchor);
    zone_->Add(bone, Extent());
    zoneMember_ = zone_->members.size() - 1;
    zoneRound_ = zone_->round;
    zoneBone_ = &bone;
    zoneBoneBlock_ = transform.block().get();
    zoneFirstPt_ = firstPt;
    zoneLastPt_ = lastPt;
    zoneRadius_ = radius;
    return true;
}

inline FastColliderNode::ZoneReach FastColliderNode::ReachByZone(const ShotSegment& shot) const {
    // Only this capsule's own fields and the zone are read: a capsule whose bone has died since it joined
    // misses whichever way it is turned away.
    if (!zone_ || zoneRound_ != zone_->round || zoneBone_ != transform.rawUnchecked() ||
        zoneBoneBlock_ != transform.block().get() || !SameBits(zoneFirstPt_, firstPt) ||
        !SameBits(zoneLastPt_, lastPt) || !SameBits(zoneRadius_, radius)) {
        if (!JoinZone()) return ZoneReach::Unknown;
    }
    Zone& z = *zone_;
    if (!z.Current()) return ZoneReach::Unknown;
    // One test of the zombie's sphere a shot: its other capsules take the answer.
    if (z.verdictShot != shot.serial) {
        z.verdictBeyond = BeyondReach(z.center, z.bound, 0.f, shot);
        z.verdictShot = shot.serial;
    }
    if (z.verdictBeyond) return ZoneReach::Beyond;
    if (!z.membersInWorld) z.PlaceMembers();
    const Zone::Member& m = z.members[zoneMember_];
    return BeyondReach(m.center, m.bound, 0.f, shot) ? ZoneReach::Beyond : ZoneReach::Within;
}

void FastColliderNode::RefillLive(LiveWorld& w, const dg::Transform& bone) const {
    ++liveRefills_;
    ComputeWorld(w.a, w.b, w.r);
    w.center = (w.a + w.b) * 0.5f;
    w.bound = AxisBound(w.center, 0.5f * Vector3::Distance(w.a, w.b));
    // Counted handles are copied only when the bone changed: a crowd's first shot after a move refills every
    // capsule, and the count's atomic steps would cost it as much as the test.
    if (w.bone.block() != transform.block() || w.bone.rawUnchecked() != transform.rawUnchecked()) w.bone = transform;
    w.version = bone.changeVersion();
    w.firstPt = firstPt;
    w.lastPt = lastPt;
    w.radius = radius;
}

void FastColliderNode::RefillLive(const dg::Transform& bone) const { RefillLive(live_, bone); }

inline bool FastColliderNode::ThinTest(const LiveWorld& w, Vector3 lineStart, Vector3 lineEnd,
                                       Vector3& intersectPt) {
    Vector3 onAxis;
    return MathfEx::SqrDistanceSegmentToSegment(lineStart, lineEnd, w.a, w.b, intersectPt, onAxis) < w.r * w.r;
}

bool FastColliderNode::IsLineSegmentIntersect(Vector3 lineStart, Vector3 lineEnd, Vector3& intersectPt) const {
    const LiveWorld* w = Live();
    if (!w) {
        intersectPt = Vector3();
        return false;
    }
    return ThinTest(*w, lineStart, lineEnd, intersectPt);
}

bool FastColliderNode::IsLineSegmentIntersectScreened(const ShotSegment& shot, Vector3& intersectPt) const {
    const ZoneReach zone = ReachByZone(shot);
    if (zone == ZoneReach::Beyond) return false;
    const dg::Transform* t = transform.get();
    if (!t) return false;
    if (!LiveCurrent(*t)) {
        // A bone moved since the last read is rebuilt only when the shot can reach the capsule at all; the
        // zone's sphere for the capsule is the tighter bound, this one stands in when there is none.
        if (zone == ZoneReach::Unknown && UnbuiltBeyondReach(*t, shot)) return false;
        RefillLive(*t);
    }
    if (BeyondReach(live_.center, live_.bound, live_.r, shot)) return false;
    return ThinTest(live_, shot.start, shot.end, intersectPt);
}

// ---- a shape's capsules, flat --------------------------------------------------------------------------------

bool FastColliderNode::JoinFlat(const FastCollider& shape, FlatView& view) {
    const std::vector<FastColliderNode>& nodes = shape.colliderNodes;
    view.zone.reset();
    view.nodes = nodes.data();
    view.nodesEnd = nodes.data() + nodes.size();
    if (nodes.empty() || nodes.size() > Zone::kMaxMembers) return false;
    // Every capsule on a live bone below one anchor; otherwise the capsules answer one by one.
    const dg::Transform* anchor = nullptr;
    for (const FastColliderNode& n : nodes) {
        const dg::Transform* bone = n.transform.get();
        if (!bone) return false;
        const dg::Transform* a = ZombieAnchor(*bone);
        if (anchor && a != anchor) return false;
        anchor = a;
    }
    std::shared_ptr<Zone> zone = Zone::For(*anchor);
    // All of the shape's members in one round: a zone starting again halfway would drop the first ones.
    if (zone->members.size() + nodes.size() > Zone::kMaxMembers) zone->Clear();
    view.first = zone->flat.size();
    for (const FastColliderNode& n : nodes) {
        zone->Add(*n.transform.rawUnchecked(), n.Extent());
        Zone::Flat& f = zone->flat.emplace_back();
        f.owner = &shape;
        f.bone = n.transform.rawUnchecked();
        f.boneBlock = n.transform.block().get();
        f.firstPt = n.firstPt;
        f.lastPt = n.lastPt;
        f.radius = n.radius;
        f.member = zone->members.size() - 1;
    }
    view.round = zone->round;
    view.zone = std::move(zone);
    return true;
}

[[gnu::always_inline]] inline FastColliderNode::FlatAnswer
FastColliderNode::ThinOnFlat(const FastCollider& shape, FlatView& view, const ShotSegment& shot, Vector3& intersectPt) {
    const std::vector<FastColliderNode>& nodes = shape.colliderNodes;
    const FastColliderNode* node = nodes.data();
    const FastColliderNode* nodeEnd = node + nodes.size();
    Zone* z = view.zone.get();
    if (!z || view.round != z->round || view.nodes != node || view.nodesEnd != nodeEnd) [[unlikely]] {
        // A shape that could not join tries again only once its list changed.
        if (!z && view.nodes == node && view.nodesEnd == nodeEnd && node != nodeEnd) return FlatAnswer::Unknown;
        if (!JoinFlat(shape, view)) return FlatAnswer::Unknown;
        z = view.zone.get();
    }
    // Each capsule as it joined: the same bone (by its liveness block too) and authored values.
    {
        const Zone::Flat* f = z->flat.data() + view.first;
        for (const FastColliderNode* n = node; n != nodeEnd; ++n, ++f) {
            if (!f->Joined(*n)) [[unlikely]] {
                if (!JoinFlat(shape, view)) return FlatAnswer::Unknown;
                z = view.zone.get();
                break;
            }
        }
    }
    if (!z->Current()) return FlatAnswer::Unknown;
    if (z->verdictShot != shot.serial) {
        z->verdictBeyond = BeyondReach(z->center, z->bound, 0.f, shot);
        z->verdictShot = shot.serial;
    }
    if (z->verdictBeyond) return FlatAnswer::Miss;
    if (!z->membersInWorld) z->PlaceMembers();
    const Zone::Member* members = z->members.data();
    Zone::Flat* f = z->flat.data() + view.first;
    for (const FastColliderNode* n = node; n != nodeEnd; ++n, ++f) {
        const Zone::Member& m = members[f->member];
        if (BeyondReach(m.center, m.bound, 0.f, shot)) continue;
        const dg::Transform* t = n->transform.get();
        if (!t) continue;
        if (!n->LiveCurrent(f->live, *t)) n->RefillLive(f->live, *t);
        if (BeyondReach(f->live.center, f->live.bound, f->live.r, shot)) continue;
        if (ThinTest(f->live, shot.start, shot.end, intersectPt)) return FlatAnswer::Hit;
    }
    return FlatAnswer::Miss;
}

bool FastColliderNode::ThinEachNode(const FastCollider& shape, const ShotSegment& shot, Vector3& intersectPt) {
    for (const FastColliderNode& node : shape.colliderNodes) {
        if (node.IsLineSegmentIntersectScreened(shot, intersectPt)) return true;
    }
    return false;
}

[[gnu::always_inline]] inline bool FastColliderNode::ThinShape(const FastCollider& shape, const ShotSegment& shot,
                                                               Vector3& intersectPt) {
    if (shape.isActive) {
        switch (ThinOnFlat(shape, shape.flat_, shot, intersectPt)) {
        case FlatAnswer::Hit: return true;
        case FlatAnswer::Miss: break;
        case FlatAnswer::Unknown:
            if (ThinEachNode(shape, shot, intersectPt)) return true;
            break;
        }
    }
    intersectPt = Vector3();
    return false;
}

bool FastCollider::IsLineSegmentIntersect(const ShotSegment& shot, Vector3& intersectPt) const {
    return FastColliderNode::ThinShape(*this, shot, intersectPt);
}

void FastCollider::ThinHits(const std::vector<dg::Ref<FastCollider>>& shapes, const ShotSegment& shot,
                            std::vector<ThinHit>& hits) {
    hits.clear();
    const dg::Ref<FastCollider>* begin = shapes.data();
    const dg::Ref<FastCollider>* end = begin + shapes.size();
    Vector3 point;
    for (const dg::Ref<FastCollider>* r = begin; r != end; ++r) {
        const FastCollider* shape = r->get();
        if (shape && FastColliderNode::ThinShape(*shape, shot, point))
            hits.push_back({static_cast<std::size_t>(r - begin), point});
    }
}

bool FastColliderNode::IsSphereOverlapped(Vector3 origin, float sphereRadius) const {
    const LiveWorld* w = Live();
    if (!w) return false;
    int where = 0;
    const float s = MathfEx::SqrDistancePointToSegment(origin, w->a, w->b, where);
    const float reach = w->r + sphereRadius;
    return s < reach * reach;
}

inline bool FastColliderNode::SweptTest(Vector3 lineStart, Vector3 lineEnd, float sweep, Vector3& intersectPt,
                                        Vector3& ptCollider) const {
    Vector3 p, q;
    const float s = MathfEx::SqrDistanceSegmentToSegment(lineStart, lineEnd, wFirstPt, wLastPt, p, q);
    const float reach = wRadius + sweep;
    if (!(s < reach * reach)) {
        intersectPt = p;
        ptCollider = q;
        return false;
    }
    intersectPt = PullToward(lineStart, p, 2.f * wRadius);
    ptCollider = PullToward(lineStart, q, 2.f * wRadius);
    return true;
}

bool FastColliderNode::IsCylindricalIntersect(Vector3 lineStart, Vector3 lineEnd, float sweep, Vector3& intersectPt,
                                              Vector3& ptCollider) {
    FillCache();
    // A capsule whose bone was gone at the fill misses, whatever its cache still holds.
    if (!wHasBone) {
        intersectPt = ptCollider = Vector3();
        return false;
    }
    return SweptTest(lineStart, lineEnd, sweep, intersectPt, ptCollider);
}

inline void FastColliderNode::FillCache() {
    const std::int64_t frame = dg::Time::frameCount();
    if (curFrame == frame) return;
    RefillCache();
    curFrame = frame;
}

inline void FastColliderNode::RefillCache() {
    wHasBone = ComputeWorld(wFirstPt, wLastPt, wRadius);
    // The bounding sphere goes with the ends: the simulate test refills them in the middle of a frame.
    wCenter = (wFirstPt + wLastPt) * 0.5f;
    wAxisBound = AxisBound(wCenter, 0.5f * Vector3::Distance(wFirstPt, wLastPt));
}

bool FastColliderNode::MayReach(Vector3 lineStart, Vector3 lineEnd, float sweep) {
    FillCache();
    return wHasBone && !BeyondReach(wCenter, wAxisBound, wRadius + sweep, ShotSegment(lineStart, lineEnd));
}

bool FastColliderNode::IsCylindricalIntersectScreened(const ShotSegment& shot, float sweep, Vector3& intersectPt,
                                                      Vector3& ptCollider) {
    FillCache();
    if (!wHasBone || BeyondReach(wCenter, wAxisBound, wRadius + sweep, shot)) return false;
    return SweptTest(shot.start, shot.end, sweep, intersectPt, ptCollider);
}

bool FastColliderNode::SimulateIsCylindricalIntersect(Vector3 lineStart, Vector3 lineEnd, float sweep,
                                                      Vector3& intersectPt, Vector3& ptCollider) {
    RefillCache();
    if (!wHasBone) {
        intersectPt = ptCollider = Vector3();
        return false;
    }
    return SweptTest(lineStart, lineEnd, sweep, intersectPt, ptCollider);
}

} // namespace KelProject
