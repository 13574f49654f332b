#pragma once
namespace engine::render {
// Registers MeshRenderer, Camera, BlobShadow, ParticleBurst, Flash, HitFlash, LineRenderer,
// WorldQuad and WorldText with the prefab component registry.
void RegisterComponents();
}  // namespace engine::render
