#pragma once
// The small coloured meshes the city's looks are made of, in local space with y up: flat shapes lie in the
// ground plane (x, z) at a given height.

#include <memory>
#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace platform {
class GameObject;
class Mesh;
class MeshRenderer;
class Transform;
}  // namespace platform

namespace content_meshes {

// A w x d rectangle centred on the origin at height y, its texture spread once over it.
std::shared_ptr<platform::Mesh> Quad(float w, float d, float y = 0.0f);
// A flat hexagon of that corner radius, pointy along z, at height y.
std::shared_ptr<platform::Mesh> Hexagon(float radius, float y = 0.0f);
// The border of a w x d rectangle, the given thickness wide, at height y.
std::shared_ptr<platform::Mesh> Frame(float w, float d, float thickness, float y = 0.0f);
// A box standing on the ground plane (its base at y = 0), centred on the origin.
std::shared_ptr<platform::Mesh> Box(float w, float h, float d);
// A four-sided pyramid standing on the ground plane.
std::shared_ptr<platform::Mesh> Pyramid(float w, float h, float d);

// A child object with a mesh renderer drawing the mesh in a plain colour.
platform::MeshRenderer* AddMesh(platform::Transform* parent, std::string name, std::shared_ptr<platform::Mesh> mesh,
                                platform::Color color, int sortingOrder = 0);

}  // namespace content_meshes
