#pragma once

#include <memory>
#include <string_view>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/component.h"

namespace engine {

// Draws a mesh with a material at its object's transform.
class MeshRenderer final : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::string_view mesh, std::string_view material);

    // By asset name; false (the asset store logs why) when it is missing,
    // which leaves nothing drawn rather than the previous asset.
    bool SetMesh(std::string_view name);
    void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }
    const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }

    bool SetMaterial(std::string_view name);
    void SetSharedMaterial(std::shared_ptr<const Material> material);
    // What is drawn: the renderer's own copy once it has one, else the shared material.
    const Material* GetMaterial() const {
        return _instance ? _instance.get() : _shared.get();
    }
    // This renderer's own copy of its material, made on first use, so that
    // changing it leaves every other user of the shared material alone.
    Material& MaterialInstance();

private:
    std::shared_ptr<const Mesh> _mesh;
    std::shared_ptr<const Material> _shared;
    std::shared_ptr<Material> _instance;
};

}  // namespace engine
