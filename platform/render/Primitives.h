#pragma once
// The engine's built-in shapes: a mesh per kind, of size 1 around the origin (the plane 10 x 10 and the
// cylinder 2 high, as the engine's own), and an object that draws one with a renderer of the default
// material and carries the matching collider (a box for the cube, a sphere for the sphere, the mesh
// otherwise).

#include <memory>
#include <string_view>

namespace platform {

class GameObject;
class Mesh;

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

// A new mesh of the kind (its name the kind's name).
std::shared_ptr<Mesh> PrimitiveMesh(PrimitiveType type);
std::string_view PrimitiveName(PrimitiveType type);
// A new active object named by the kind, at the origin, with a MeshRenderer and a collider.
GameObject* CreatePrimitive(PrimitiveType type);

}  // namespace platform
