#pragma once
// A material: which shader draws a surface and the values it draws it with.
// Materials loaded from content are shared assets (std::shared_ptr<const
// Material>); a renderer that changes its material works on its own copy
// (Renderer::material()), so the asset and other renderers stay as they were.
//
// Named properties, as the game's shaders call them:
//   "_Color"                     colour, multiplies texture and vertex colour
//   "_FlashAmount"               float 0..1, blends the lit result towards "_FlashColor"
//   "_FlashColor"                colour
//   "_IntersectionThresholdMax"  float, kept for fog-plane materials
//   "_TopColor", "_HorizonColor", "_BottomColor", "_Exponent"  the sky gradient (Sky shader)
// Other names can be set and read back; the built-in shaders ignore them.
// Colours are used as given: no sRGB conversion anywhere in the pipeline.

#include "platform/math/Math.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tethrix::platform {

class Texture;

enum class ShaderKind {
    Lit,    ///< one directional light + ambient, flash, fog
    Unlit,  ///< colour x texture, flash, fog
    Sky,    ///< vertical gradient behind everything (RenderSettings::skybox)
};

enum class BlendMode {
    Opaque,
    Transparent,  ///< alpha blended, drawn after opaque surfaces, back to front
    Additive,     ///< added onto what is behind, drawn with the transparent ones
};

class Material {
public:
    static constexpr int kQueueOpaque = 2000;
    static constexpr int kQueueTransparent = 3000;

    Material() = default;
    explicit Material(ShaderKind kind, BlendMode blendMode = BlendMode::Opaque) : shader(kind), blend(blendMode) {}

    std::string name;
    ShaderKind shader = ShaderKind::Lit;
    BlendMode blend = BlendMode::Opaque;
    /// Drawing order group; -1: 2000 for opaque, 3000 for blended materials.
    int renderQueue = -1;
    bool doubleSided = false;

    Color color = Color::White();
    float flashAmount = 0;
    Color flashColor = Color::White();
    float intersectionThresholdMax = 0;

    /// Content-relative path of the main texture (PNG), loaded on first use (see
    /// Texture::SetContentFolder); empty: none.
    std::string mainTexturePath;
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};

    Color topColor{0.25f, 0.55f, 0.95f, 1};
    Color horizonColor{0.75f, 0.88f, 1.0f, 1};
    Color bottomColor{0.55f, 0.6f, 0.65f, 1};
    float exponent = 1;  ///< sky gradient curve; 1 is linear in the view direction's height

    int RenderQueue() const { return renderQueue >= 0 ? renderQueue : (blend == BlendMode::Opaque ? kQueueOpaque : kQueueTransparent); }
    bool Blended() const { return blend != BlendMode::Opaque; }

    /// The main texture: set in code, or loaded from mainTexturePath; null when neither.
    std::shared_ptr<const Texture> MainTexture() const;
    void SetMainTexture(std::shared_ptr<const Texture> texture);

    bool HasProperty(std::string_view property) const;
    void SetColor(std::string_view property, const Color& value);
    /// The colour, or white when the material has no such colour.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    /// The float, or 0 when the material has no such float.
    float GetFloat(std::string_view property) const;
    /// The member a built-in float property stands for ("_FlashAmount"), or null
    /// (an extra property, or none): for code that sets one property many times.
    static float Material::*FloatMember(std::string_view property);
    /// Vector properties; "_MainTex_ST" is (scale.x, scale.y, offset.x, offset.y).
    void SetVector(std::string_view property, const Vector4& value);
    Vector4 GetVector(std::string_view property) const;

private:
    struct Extra {
        std::string name;
        Vector4 value;
    };
    // The member a property name stands for, or null; one body for const and non-const.
    template <class M>
    static auto ColorSlot(M& m, std::string_view property) -> decltype(&m.color);
    template <class M>
    static auto FloatSlot(M& m, std::string_view property) -> decltype(&m.flashAmount);
    template <class M>
    static auto FindExtra(M& m, std::string_view property) -> decltype(&m.extras_.front());

    std::vector<Extra> extras_;
    mutable std::shared_ptr<const Texture> mainTexture_;
    mutable std::string loadedPath_;
};

}  // namespace tethrix::platform
