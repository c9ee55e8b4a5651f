#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"

namespace engine {

// Makes Resources::Load<Mesh>, <Material> and <Sprite> read meshes/<path>.json,
// materials/<path>.json and sprites/<path>.png under the asset root (or
// <path> itself with that extension). Misses and damaged files log why and
// load as nothing. A second call replaces loaders put in since (tests do).
void RegisterRenderAssetLoaders();
// Registers them once per store: for whoever loads render assets by name
// (the renderers' name setters call it) without owning the start-up.
void EnsureRenderAssetLoaders();

std::shared_ptr<Mesh> LoadMeshFile(const std::filesystem::path& file, std::string name);
std::shared_ptr<Material> LoadMaterialFile(const std::filesystem::path& file, std::string name);
std::shared_ptr<Sprite> LoadSpriteFile(const std::filesystem::path& file, std::string name);

}  // namespace engine
