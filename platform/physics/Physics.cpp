/*
 * Finds which colliders touch trigger colliders, reports those contacts to the handlers on both
 * objects, and casts rays against boxes, spheres and meshes. Physics::Simulate tests the enabled
 * colliders pairwise with the Overlap functions, compares the result with the contact list kept
 * from the previous step, and only then makes the exit, enter and stay calls. Physics::RaycastAll
 * walks the same enabled list but leaves the contacts alone, handing each collider on a wanted
 * layer to the cast for its shape. Colliders join and leave that list in OnEnable and OnDisable,
 * so a disabled collider is neither hit nor found touching.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/EnabledList.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/render/Mesh.h"
#include "platform/render/Physics.h"

namespace platform {
namespace {

// A box in world space: the axes are the object's rotated unit directions, and half holds the
// scaled half extent along each of them.
struct Box {
  Vector3 center;
  std::array<Vector3, 3> axes;
  Vector3 half;
};

struct Sphere {
  Vector3 center;
  float radius = 0.0f;
};

// Sizes are multiplied by the absolute scale, so a mirrored object (scale -2) gets the same
// extents as one scaled by 2.
Vector3 AbsScale(const Transform* t) {
  Vector3 s = t->lossyScale();
  return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

Box WorldBox(const BoxCollider& c) {
  const Transform* t = c.transform();
  Quaternion r = t->rotation();
  Vector3 s = AbsScale(t);
  return {t->TransformPoint(c.center),
          {r * Vector3::right, r * Vector3::up, r * Vector3::forward},
          {c.size.x * s.x * 0.5f, c.size.y * s.y * 0.5f, c.size.z * s.z * 0.5f}};
}

// A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 at scale (1,
// 2, 3) becomes 1.5.
Sphere WorldSphere(const SphereCollider& c) {
  const Transform* t = c.transform();
  Vector3 s = AbsScale(t);
  return {t->TransformPoint(c.center), c.radius * std::max({s.x, s.y, s.z})};
}

float HalfComponent(const Vector3& half, int k) {
  return k == 0 ? half.x : (k == 1 ? half.y : half.z);
}

// Projection radius of a box on an axis.
float Radius(const Box& b, const Vector3& axis) {
  float r = 0.0f;
  // For an unrotated box with half extents (1, 2, 3), the axis (1, 1, 0) gives 1 + 2 = 3. The axis
  // need not be of unit length as long as the distance compared with the result uses the same
  // axis.
  for (int k = 0; k < 3; ++k) r += HalfComponent(b.half, k) * std::fabs(Vector3::Dot(b.axes[k], axis));
  return r;
}

bool Overlap(const Box& a, const Box& b) {
  // Separating axes: the faces of both boxes and the cross products of their edges.
  std::vector<Vector3> axes(a.axes.begin(), a.axes.end());
  axes.insert(axes.end(), b.axes.begin(), b.axes.end());
  for (const auto& u : a.axes)
    for (const auto& v : b.axes) {
      // Parallel edges give a cross product near zero, whose direction is only rounding noise.
      // Dropping it loses nothing, since the face axes already cover that case.
      Vector3 c = Vector3::Cross(u, v);
      if (c.sqrMagnitude() > 1e-10f) axes.push_back(c);
    }
  // The boxes are apart as soon as one axis shows the centres further apart than both projection
  // radii together. The comparison is strict, so boxes that just touch overlap.
  Vector3 d = b.center - a.center;
  for (const auto& axis : axes)
    if (std::fabs(Vector3::Dot(d, axis)) > Radius(a, axis) + Radius(b, axis)) return false;
  return true;
}

// Adds up, axis by axis, how far the sphere's centre lies beyond the box's faces, which gives the
// squared distance to the box. With half extents of 1 and a centre at (4, 5, 0) along the axes,
// the excesses are 3, 4 and 0, so a radius of 5 just touches. A centre inside the box gives 0.
bool Overlap(const Box& b, const Sphere& s) {
  Vector3 d = s.center - b.center;
  float squared = 0.0f;
  for (int k = 0; k < 3; ++k) {
    float along = Vector3::Dot(d, b.axes[k]);
    float half = HalfComponent(b.half, k);
    float outside = std::max(std::fabs(along) - half, 0.0f);
    squared += outside * outside;
  }
  return squared <= s.radius * s.radius;
}

bool Overlap(const Sphere& a, const Sphere& b) {
  float r = a.radius + b.radius;
  return (a.center - b.center).sqrMagnitude() <= r * r;
}

// Picks the test by the colliders' actual types. Pairs involving another kind, such as a mesh
// collider, never overlap here and so never make trigger contacts.
bool Overlap(const Collider& a, const Collider& b) {
  const auto* boxA = dynamic_cast<const BoxCollider*>(&a);
  const auto* boxB = dynamic_cast<const BoxCollider*>(&b);
  const auto* sphereA = dynamic_cast<const SphereCollider*>(&a);
  const auto* sphereB = dynamic_cast<const SphereCollider*>(&b);
  if (boxA && boxB) return Overlap(WorldBox(*boxA), WorldBox(*boxB));
  if (boxA && sphereB) return Overlap(WorldBox(*boxA), WorldSphere(*sphereB));
  if (sphereA && boxB) return Overlap(WorldBox(*boxB), WorldSphere(*sphereA));
  if (sphereA && sphereB) return Overlap(WorldSphere(*sphereA), WorldSphere(*sphereB));
  return false;
}

// A touching pair remembered from one step to the next. Simulate clears seen at the start of a
// step and sets it again for pairs still found; those left unset have ended.
struct Contact {
  Ref<Collider> trigger;
  Ref<Collider> other;
  bool seen = false;
};

std::vector<Contact>& Contacts() {
  static std::vector<Contact> contacts;
  return contacts;
}

enum class Call { Enter, Stay, Exit };

void Deliver(Collider* self, Collider* other, Call call) {
  if (self == nullptr) return;
  GameObject* object = self->gameObject();
  if (object == nullptr) return;
  // The handlers are gathered before the first call because a handler may add or remove
  // components, which would disturb a loop running over the object's own list.
  std::vector<Ref<Component>> handlers;
  for (const auto& c : object->components())
    if (dynamic_cast<ITriggerHandler*>(c.get()) != nullptr && c->isActiveAndEnabled()) handlers.emplace_back(c);
  for (const auto& ref : handlers) {
    auto* handler = dynamic_cast<ITriggerHandler*>(ref.get());
    if (handler == nullptr) continue;
    switch (call) {
      case Call::Enter:
        handler->OnTriggerEnter(other);
        break;
      case Call::Stay:
        handler->OnTriggerStay(other);
        break;
      case Call::Exit:
        handler->OnTriggerExit(other);
        break;
    }
  }
}

void DeliverBoth(Collider* trigger, Collider* other, Call call) {
  // The first delivery runs handlers that may destroy the other collider, so it is read again
  // through the reference for the second; Deliver returns at once on null.
  Ref<Collider> keepOther(other);
  Deliver(trigger, other, call);
  Deliver(keepOther.get(), trigger, call);
}

bool HasBody(const Collider* c) {
  return c->GetComponentInParent<Rigidbody>() != nullptr;
}

// Ray casts. Boxes and meshes are met in their object's space: the ray's origin and direction go through
// the inverse of the object's matrix, which keeps the ray's parameter, so a local hit at t lies t world
// units along the (unit) world ray. Normals go back through the inverse's transpose.

struct LocalRay {
  Vector3 origin;
  Vector3 direction;
};

bool ToLocal(const Matrix4x4& worldToLocal, const Ray& ray, LocalRay& local) {
  // The local direction is deliberately not normalised. At scale 2 a world direction of (1, 0, 0)
  // becomes (0.5, 0, 0), so covering 2 local units takes t = 4, the world distance.
  local.direction = worldToLocal.MultiplyVector(ray.direction);
  if (local.direction.sqrMagnitude() == 0.0f) return false;  // a collapsed (zero-scale) object
  local.origin = worldToLocal.MultiplyPoint3x4(ray.origin);
  return true;
}

Vector3 NormalToWorld(const Matrix4x4& worldToLocal, const Vector3& n) {
  // The matrix is read by columns, which applies its transpose. Under scale (2, 1, 1) the local
  // normal (1, 1, 0) becomes (0.5, 1, 0) before normalising, still perpendicular to the stretched
  // surface direction (2, -1, 0).
  return Vector3(worldToLocal.m[0][0] * n.x + worldToLocal.m[1][0] * n.y + worldToLocal.m[2][0] * n.z,
                 worldToLocal.m[0][1] * n.x + worldToLocal.m[1][1] * n.y + worldToLocal.m[2][1] * n.z,
                 worldToLocal.m[0][2] * n.x + worldToLocal.m[1][2] * n.y + worldToLocal.m[2][2] * n.z)
      .normalized();
}

// A cheap reject before the exact test: whether the ray passes within a sphere around the shape (slightly
// widened against rounding).
bool MayMeet(const Ray& ray, const Vector3& centre, float radius) {
  Vector3 toCentre = centre - ray.origin;
  float along = Vector3::Dot(toCentre, ray.direction);
  float squared = toCentre.sqrMagnitude();
  float r = radius * 1.001f + 1e-4f;
  if (along < 0.0f && squared > r * r) return false;  // behind the origin and not around it
  // By Pythagoras this is the squared distance from the centre to the ray's line, which holds only
  // for a unit direction. A centre at offset (3, 4, 0) from a ray along x gives 25 - 9 = 16, so a
  // radius of 4 passes.
  return squared - along * along <= r * r;
}

float LargestScale(const Transform* t) {
  Vector3 s = AbsScale(t);
  return std::max({s.x, s.y, s.z});
}

// Cuts the ray by the three pairs of parallel faces in local space. The ray is inside the box
// between the latest entry, tNear, and the earliest exit, tFar; if the entry comes after the exit,
// it misses.
bool RaycastBox(const BoxCollider& box, const Ray& ray, RaycastHit& hit) {
  const Transform* t = box.transform();
  Vector3 half(std::fabs(box.size.x) * 0.5f, std::fabs(box.size.y) * 0.5f, std::fabs(box.size.z) * 0.5f);
  if (!MayMeet(ray, t->TransformPoint(box.center), half.magnitude() * LargestScale(t))) return false;
  Matrix4x4 worldToLocal = t->localToWorldMatrix().inverse();
  LocalRay local;
  if (!ToLocal(worldToLocal, ray, local)) return false;
  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int nearAxis = -1;
  float nearSign = 0.0f;
  for (int k = 0; k < 3; ++k) {
    float half = std::fabs(box.size[k]) * 0.5f;
    float low = box.center[k] - half;
    float high = box.center[k] + half;
    float o = local.origin[k];
    float d = local.direction[k];
    // A ray parallel to this pair of faces never crosses them, and dividing by d would be
    // meaningless: it either runs between them all along or misses.
    if (d == 0.0f) {
      if (o < low || o > high) return false;
      continue;
    }
    float t1 = (low - o) / d;
    float t2 = (high - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tNear) {
      tNear = t1;
      nearAxis = k;
      // A ray moving towards positive enters through the low face, whose outward normal is
      // negative, and the other way round.
      nearSign = d > 0.0f ? -1.0f : 1.0f;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  if (nearAxis < 0 || tNear < 0.0f) return false;  // behind the ray, or the ray starts inside
  Vector3 n;
  n[nearAxis] = nearSign;
  hit.distance = tNear;
  hit.point = ray.GetPoint(tNear);
  hit.normal = NormalToWorld(worldToLocal, n);
  return true;
}

// Solves the quadratic for a unit direction and takes the nearer root. From 5 units before the
// centre of a sphere of radius 2, c = 21, b = -5 and disc = 4, so t = 5 - 2 = 3.
bool RaycastSphere(const SphereCollider& sphere, const Ray& ray, RaycastHit& hit) {
  Sphere s = WorldSphere(sphere);
  Vector3 oc = ray.origin - s.center;
  float c = oc.sqrMagnitude() - s.radius * s.radius;
  if (c < 0.0f) return false;  // the ray starts inside
  float b = Vector3::Dot(oc, ray.direction);
  float disc = b * b - c;
  if (disc < 0.0f) return false;
  float t = -b - std::sqrt(disc);
  if (t < 0.0f) return false;
  hit.distance = t;
  hit.point = ray.GetPoint(t);
  hit.normal = (hit.point - s.center).normalized();
  return true;
}

// Tests every triangle in local space and keeps the nearest hit, after a bounding sphere has ruled
// out rays that pass far away.
bool RaycastMesh(const MeshCollider& collider, const Ray& ray, RaycastHit& hit) {
  const Mesh* mesh = collider.sharedMesh.get();
  if (mesh == nullptr || mesh->triangles().size() < 3) return false;
  const Transform* t = collider.transform();
  // The bounding sphere is centred on the object's origin, not the middle of the mesh, so its
  // radius is the distance of the furthest vertex from that origin.
  float reach = 0.0f;
  for (const Vector3& p : mesh->vertices()) reach = std::max(reach, p.sqrMagnitude());
  if (!MayMeet(ray, t->position(), std::sqrt(reach) * LargestScale(t))) return false;
  Matrix4x4 worldToLocal = t->localToWorldMatrix().inverse();
  LocalRay local;
  if (!ToLocal(worldToLocal, ray, local)) return false;
  const auto& v = mesh->vertices();
  const auto& tri = mesh->triangles();
  const auto count = static_cast<int>(v.size());
  float best = std::numeric_limits<float>::infinity();
  Vector3 bestNormal;
  for (std::size_t i = 0; i + 2 < tri.size(); i += 3) {
    int ia = tri[i], ib = tri[i + 1], ic = tri[i + 2];
    if (ia < 0 || ib < 0 || ic < 0 || ia >= count || ib >= count || ic >= count) continue;
    // Both faces count: the determinant's sign only says which one the ray meets.
    Vector3 e1 = v[ib] - v[ia];
    Vector3 e2 = v[ic] - v[ia];
    Vector3 p = Vector3::Cross(local.direction, e2);
    float det = Vector3::Dot(e1, p);
    if (std::fabs(det) < 1e-12f) continue;  // parallel to the triangle, or a degenerate one
    float inv = 1.0f / det;
    Vector3 s = local.origin - v[ia];
    float u = Vector3::Dot(s, p) * inv;
    // u and w are the hit's weights along e1 and e2. The point lies in the triangle when neither
    // is negative and their sum is at most 1.
    if (u < 0.0f || u > 1.0f) continue;
    Vector3 q = Vector3::Cross(s, e1);
    float w = Vector3::Dot(local.direction, q) * inv;
    if (w < 0.0f || u + w > 1.0f) continue;
    float t = Vector3::Dot(e2, q) * inv;
    if (t < 0.0f || t >= best) continue;
    best = t;
    bestNormal = Vector3::Cross(e1, e2);
  }
  if (best == std::numeric_limits<float>::infinity()) return false;
  Vector3 n = NormalToWorld(worldToLocal, bestNormal);
  // The normal's side depends on the triangle's winding, so it is turned to face the ray's origin
  // whichever face was met.
  if (Vector3::Dot(n, ray.direction) > 0.0f) n = -n;
  hit.distance = best;
  hit.point = ray.GetPoint(best);
  hit.normal = n;
  return true;
}

bool RaycastOne(const Collider& c, const Ray& ray, RaycastHit& hit) {
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) return RaycastBox(*box, ray, hit);
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c)) return RaycastSphere(*sphere, ray, hit);
  if (const auto* mesh = dynamic_cast<const MeshCollider*>(&c)) return RaycastMesh(*mesh, ray, hit);
  return false;
}

}  // namespace

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c != nullptr ? c->transform() : nullptr;
}

// Collects every hit up to and including maxDistance, triggers among them. The result is not
// sorted by distance, so a caller wanting the nearest hit must compare distances itself.
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  if (!(maxDistance >= 0.0f)) return hits;  // negative or NaN
  // The casts report t as a world distance, which requires a direction of unit length; a zero
  // direction hits nothing.
  Ray unit(ray.origin, ray.direction);
  if (unit.direction.sqrMagnitude() == 0.0f) return hits;
  const auto mask = static_cast<unsigned>(layerMask);
  for (Collider* c : Collider::ActiveColliders()) {
    GameObject* object = c->gameObject();
    // Bit n of the mask admits layer n: a mask of 5 admits layers 0 and 2.
    if (object == nullptr || ((mask >> object->layer()) & 1u) == 0) continue;
    RaycastHit hit;
    if (!RaycastOne(*c, unit, hit) || hit.distance > maxDistance) continue;
    hit.collider = c;
    hits.push_back(std::move(hit));
  }
  // Creation order: instance ids grow with each new object, while the enabled list follows enabling.
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    return a.collider.get()->GetInstanceID() < b.collider.get()->GetInstanceID();
  });
  return hits;
}

const std::vector<Collider*>& Collider::ActiveColliders() {
  return EnabledList<Collider>::Items();
}

void Collider::OnEnable() {
  EnabledList<Collider>::Add(this, enabledPlace_);
}

void Collider::OnDisable() {
  EnabledList<Collider>::Remove(enabledPlace_);
}

void Physics::Simulate() {
  auto& contacts = Contacts();
  // Every contact has a trigger on one side: with no trigger enabled and no contact to end, a step has
  // nothing to find and nothing to deliver, however many colliders stand in the scene.
  const std::vector<Collider*>& colliders = Collider::ActiveColliders();
  if (contacts.empty() &&
      std::none_of(colliders.begin(), colliders.end(), [](const Collider* c) { return c->isTrigger; }))
    return;
  for (auto& c : contacts) c.seen = false;

  // Nothing is called while the contacts are found, so the enabled list is read as it stands; the contacts
  // are held by reference, since the calls may enable, disable or destroy colliders.
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> found;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    Collider* trigger = colliders[i];
    if (trigger == nullptr || trigger->destroyed() || !trigger->isTrigger) continue;
    for (std::size_t j = 0; j < colliders.size(); ++j) {
      Collider* other = colliders[j];
      if (other == nullptr || other->destroyed() || other->gameObject() == trigger->gameObject()) continue;
      // With triggers at places 1 and 3, the pair is found at i = 1, j = 3 and skipped at i = 3, j
      // = 1.
      if (other->isTrigger && j < i) continue;  // two triggers meet once, from the earlier one's side
      // At least one side needs a Rigidbody at or above it in the hierarchy search, so two
      // bodiless colliders make no contact even when they overlap.
      if (!HasBody(trigger) && !HasBody(other)) continue;
      if (Overlap(*trigger, *other)) found.emplace_back(trigger, other);
    }
  }

  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;
  for (const auto& [t, o] : found) {
    auto it = std::find_if(contacts.begin(), contacts.end(),
                           [&](const Contact& c) { return c.trigger == t && c.other == o; });
    if (it == contacts.end()) {
      // Added as already seen, or the erase below would end the contact in the step that began it.
      contacts.push_back({t, o, true});
      entered.emplace_back(t, o);
    } else {
      it->seen = true;
    }
  }
  // Ended contacts are moved to their own list so that the contact list is settled before any
  // handler runs; a handler may then call ResetContacts without disturbing the loops below.
  std::vector<Contact> ended;
  std::erase_if(contacts, [&](const Contact& c) {
    if (c.seen) return false;
    ended.push_back(c);
    return true;
  });

  for (const auto& c : ended) DeliverBoth(c.trigger.get(), c.other.get(), Call::Exit);
  for (const auto& [t, o] : entered) DeliverBoth(t.get(), o.get(), Call::Enter);
  // A new pair gets both Enter and Stay in its first step. Both sides are checked again because
  // the calls before may have disabled or destroyed one of them.
  for (const auto& [t, o] : found)
    if (t && o && t->isActiveAndEnabled() && o->isActiveAndEnabled()) DeliverBoth(t.get(), o.get(), Call::Stay);
}

// Forgets the contacts without any Exit calls; pairs still touching at the next Simulate are
// reported as entering again.
void Physics::ResetContacts() {
  Contacts().clear();
}

}  // namespace platform
