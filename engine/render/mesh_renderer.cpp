/*
 * Looks up a renderer's mesh and material by asset name and keeps a private material copy that
 * lasts until a shared material is set again.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/render_assets.h"
#include "engine/resource/resources.h"

namespace engine {

MeshRenderer::MeshRenderer(std::string_view mesh, std::string_view material) {
    SetMesh(mesh);
    SetMaterial(material);
}

bool MeshRenderer::SetMesh(std::string_view name) {
    EnsureRenderAssetLoaders();
    _mesh = Resources::Load<Mesh>(std::string(name));
    return _mesh != nullptr;
}

bool MeshRenderer::SetMaterial(std::string_view name) {
    EnsureRenderAssetLoaders();
    SetSharedMaterial(Resources::Load<Material>(std::string(name)));
    return _shared != nullptr;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
    _shared = std::move(material);
    // GetMaterial prefers the copy, so an old one would hide the new material.
    _instance.reset();
}

// The reference is good only until the next SetSharedMaterial.
Material& MeshRenderer::MaterialInstance() {
    if (!_instance) _instance = _shared ? std::make_shared<Material>(*_shared) : std::make_shared<Material>();
    return *_instance;
}

}  // namespace engine
