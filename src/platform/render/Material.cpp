/*
 * Stores a material's properties and gives access to them by name. Well-known names map to plain
 * fields, and unknown ones go into the extras_ list as four-component vectors. Because fields and
 * names share storage, code may write through one and read through the other.
 */
#include "platform/render/Material.h"

#include "platform/render/Texture.h"


namespace tethrix::platform {

std::shared_ptr<const Texture> Material::MainTexture() const {
    if (!mainTexturePath.empty() && loadedPath_ != mainTexturePath) {
        // Noted before loading, so each path is tried once, whatever the load returns, until the
        // path changes.
        loadedPath_ = mainTexturePath;
        mainTexture_ = Texture::LoadContent(mainTexturePath);
    }
    return mainTexture_;
}

void Material::SetMainTexture(std::shared_ptr<const Texture> texture) {
    mainTexture_ = std::move(texture);
    // With the paths cleared, MainTexture returns the given texture instead of loading a file over
    // it.
    mainTexturePath.clear();
    loadedPath_.clear();
}

// M is Material or const Material, so one lookup serves setters and getters, and the returned
// pointer is const to match.
template <class M>
auto Material::ColorSlot(M& m, std::string_view p) -> decltype(&m.color) {
    if (p == "_Color") return &m.color;
    if (p == "_FlashColor") return &m.flashColor;
    if (p == "_TopColor") return &m.topColor;
    if (p == "_HorizonColor") return &m.horizonColor;
    if (p == "_BottomColor") return &m.bottomColor;
    return nullptr;
}

float Material::*Material::FloatMember(std::string_view p) {
    if (p == "_FlashAmount") return &Material::flashAmount;
    if (p == "_IntersectionThresholdMax") return &Material::intersectionThresholdMax;
    if (p == "_Exponent") return &Material::exponent;
    return nullptr;
}

template <class M>
auto Material::FloatSlot(M& m, std::string_view p) -> decltype(&m.flashAmount) {
    float Material::*member = FloatMember(p);
    return member ? &(m.*member) : nullptr;
}

// The result points into a vector, so it holds only until the next entry is added.
template <class M>
auto Material::FindExtra(M& m, std::string_view p) -> decltype(&m.extras_.front()) {
    for (auto& e : m.extras_)
        if (e.name == p) return &e;
    return nullptr;
}

bool Material::HasProperty(std::string_view p) const {
    return ColorSlot(*this, p) || FloatSlot(*this, p) || p == "_MainTex_ST" || FindExtra(*this, p);
}

void Material::SetColor(std::string_view p, const Color& value) {
    if (Color* slot = ColorSlot(*this, p)) {
        *slot = value;
    } else {
        // SetVector converts to whatever kind the name has: a colour written to "_FlashAmount"
        // stores its red part.
        SetVector(p, {value.r, value.g, value.b, value.a});
    }
}

Color Material::GetColor(std::string_view p) const {
    if (const Color* slot = ColorSlot(*this, p)) return *slot;
    if (const Extra* e = FindExtra(*this, p)) return {e->value.x, e->value.y, e->value.z, e->value.w};
    return Color::White();
}

void Material::SetFloat(std::string_view p, float value) {
    if (float* slot = FloatSlot(*this, p)) {
        *slot = value;
    } else {
        // A float under an unknown name lives in x, where GetFloat looks for it.
        SetVector(p, {value, 0, 0, 0});
    }
}

float Material::GetFloat(std::string_view p) const {
    if (const float* slot = FloatSlot(*this, p)) return *slot;
    if (const Extra* e = FindExtra(*this, p)) return e->value.x;
    return 0;
}

void Material::SetVector(std::string_view p, const Vector4& value) {
    if (p == "_MainTex_ST") {
        mainTextureScale = {value.x, value.y};
        mainTextureOffset = {value.z, value.w};
    } else if (Color* c = ColorSlot(*this, p)) {
        *c = {value.x, value.y, value.z, value.w};
    } else if (float* f = FloatSlot(*this, p)) {
        *f = value.x;
    } else if (Extra* e = FindExtra(*this, p)) {
        e->value = value;
    } else {
        // Reached only when no entry has this name, so names in extras_ stay unique.
        extras_.push_back({std::string(p), value});
    }
}

Vector4 Material::GetVector(std::string_view p) const {
    if (p == "_MainTex_ST") return {mainTextureScale, mainTextureOffset};
    if (const Color* c = ColorSlot(*this, p)) return {c->r, c->g, c->b, c->a};
    if (const float* f = FloatSlot(*this, p)) return {*f, 0, 0, 0};
    if (const Extra* e = FindExtra(*this, p)) return e->value;
    return {0, 0, 0, 0};
}

}  // namespace tethrix::platform
