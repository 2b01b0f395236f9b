#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "platform/core/EnabledList.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/render/Physics.h"

namespace platform {
namespace {

struct Box {
  Vector3 center;
  std::array<Vector3, 3> axes;
  Vector3 half;
};

struct Sphere {
  Vector3 center;
  float radius = 0.0f;
};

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
  for (int k = 0; k < 3; ++k) r += HalfComponent(b.half, k) * std::fabs(Vector3::Dot(b.axes[k], axis));
  return r;
}

bool Overlap(const Box& a, const Box& b) {
  // Separating axes: the faces of both boxes and the cross products of their edges.
  std::vector<Vector3> axes(a.axes.begin(), a.axes.end());
  axes.insert(axes.end(), b.axes.begin(), b.axes.end());
  for (const auto& u : a.axes)
    for (const auto& v : b.axes) {
      Vector3 c = Vector3::Cross(u, v);
      if (c.sqrMagnitude() > 1e-10f) axes.push_back(c);
    }
  Vector3 d = b.center - a.center;
  for (const auto& axis : axes)
    if (std::fabs(Vector3::Dot(d, axis)) > Radius(a, axis) + Radius(b, axis)) return false;
  return true;
}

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
  Ref<Collider> keepOther(other);
  Deliver(trigger, other, call);
  Deliver(keepOther.get(), trigger, call);
}

bool HasBody(const Collider* c) {
  return c->GetComponentInParent<Rigidbody>() != nullptr;
}

}  // namespace

const std::vector<Collider*>& Collider::ActiveColliders() {
  return EnabledList<Collider>::Items();
}

void Collider::OnEnable() {
  EnabledList<Collider>::Add(this);
}

void Collider::OnDisable() {
  EnabledList<Collider>::Remove(this);
}

void Physics::Simulate() {
  auto& contacts = Contacts();
  for (auto& c : contacts) c.seen = false;

  // Snapshot: the calls may enable, disable or destroy colliders.
  std::vector<Ref<Collider>> colliders(Collider::ActiveColliders().begin(), Collider::ActiveColliders().end());
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> found;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    Collider* trigger = colliders[i].get();
    if (trigger == nullptr || !trigger->isTrigger) continue;
    for (std::size_t j = 0; j < colliders.size(); ++j) {
      Collider* other = colliders[j].get();
      if (other == nullptr || other->gameObject() == trigger->gameObject()) continue;
      if (other->isTrigger && j < i) continue;  // two triggers meet once, from the earlier one's side
      if (!HasBody(trigger) && !HasBody(other)) continue;
      if (Overlap(*trigger, *other)) found.emplace_back(colliders[i], colliders[j]);
    }
  }

  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> entered;
  for (const auto& [t, o] : found) {
    auto it = std::find_if(contacts.begin(), contacts.end(),
                           [&](const Contact& c) { return c.trigger == t && c.other == o; });
    if (it == contacts.end()) {
      contacts.push_back({t, o, true});
      entered.emplace_back(t, o);
    } else {
      it->seen = true;
    }
  }
  std::vector<Contact> ended;
  std::erase_if(contacts, [&](const Contact& c) {
    if (c.seen) return false;
    ended.push_back(c);
    return true;
  });

  for (const auto& c : ended) DeliverBoth(c.trigger.get(), c.other.get(), Call::Exit);
  for (const auto& [t, o] : entered) DeliverBoth(t.get(), o.get(), Call::Enter);
  for (const auto& [t, o] : found)
    if (t && o && t->isActiveAndEnabled() && o->isActiveAndEnabled()) DeliverBoth(t.get(), o.get(), Call::Stay);
}

void Physics::ResetContacts() {
  Contacts().clear();
}

}  // namespace platform
