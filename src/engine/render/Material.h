#pragma once
// Materials: a shader name plus named values ("_Color", "_MainTex", "_MainTex_ST", "_Cutoff", ...), shared by
// renderers; and MaterialPropertyBlock, per-renderer values laid over the shared material without copying it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace dg {

// Named values of one material or block. Colours and vectors share one slot per name, as in the shaders.
class MaterialProperties {
public:
    enum class Kind { Float, Vector, Texture };
    struct Entry {
        std::string name;
        Kind kind = Kind::Float;
        Vector4 value;                      // x holds a float
        std::shared_ptr<Texture2D> texture; // Texture entries
    };

    void SetFloat(std::string_view name, float v);
    void SetVector(std::string_view name, Vector4 v);
    void SetColor(std::string_view name, Color c) { SetVector(name, {c.r, c.g, c.b, c.a}); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture2D> t);
    const Entry* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    // Reads fall back when the name is absent or holds another kind.
    float GetFloat(std::string_view name, float fallback = 0.f) const;
    Vector4 GetVector(std::string_view name, Vector4 fallback = {}) const;
    Color GetColor(std::string_view name, Color fallback = Color::white()) const;
    const std::shared_ptr<Texture2D>& GetTexture(std::string_view name) const; // null when absent
    void Clear() { entries_.clear(); ++version_; }
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }
    std::uint32_t version() const { return version_; }

private:
    Entry& Slot(std::string_view name, Kind kind);
    std::vector<Entry> entries_;
    std::uint32_t version_ = 0;
};

class Material {
public:
    explicit Material(std::string shaderName = "Standard");
    Material(const Material& other); // a copy with its own identity
    Material& operator=(const Material&) = delete;

    std::string name;

    const std::string& shader() const { return shader_; }
    void set_shader(std::string shaderName);
    const ShaderInfo& shaderInfo() const { return info_; }
    // -1 (the default) uses the shader's queue.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : info_.renderQueue; }
    void set_renderQueue(int q) { renderQueue_ = q < -1 ? -1 : (q > 5000 ? 5000 : q); }

    Color color() const { return props_.GetColor("_Color"); }
    void set_color(Color c) { props_.SetColor("_Color", c); }
    std::shared_ptr<Texture2D> mainTexture() const { return props_.GetTexture("_MainTex"); }
    void set_mainTexture(std::shared_ptr<Texture2D> t) { props_.SetTexture("_MainTex", std::move(t)); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void set_mainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void set_mainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }

    void SetFloat(std::string_view n, float v) { props_.SetFloat(n, v); }
    void SetInt(std::string_view n, int v) { props_.SetFloat(n, static_cast<float>(v)); }
    void SetColor(std::string_view n, Color c) { props_.SetColor(n, c); }
    void SetVector(std::string_view n, Vector4 v) { props_.SetVector(n, v); }
    void SetTexture(std::string_view n, std::shared_ptr<Texture2D> t) { props_.SetTexture(n, std::move(t)); }
    float GetFloat(std::string_view n) const { return props_.GetFloat(n); }
    int GetInt(std::string_view n) const;
    Color GetColor(std::string_view n) const { return props_.GetColor(n, Color::clear()); }
    Vector4 GetVector(std::string_view n) const { return props_.GetVector(n); }
    std::shared_ptr<Texture2D> GetTexture(std::string_view n) const { return props_.GetTexture(n); }
    bool HasProperty(std::string_view n) const { return props_.Has(n); }
    // Scale and offset of a texture, kept in "<name>_ST" as (scale x, scale y, offset x, offset y).
    void SetTextureScale(std::string_view n, Vector2 s);
    void SetTextureOffset(std::string_view n, Vector2 o);
    Vector2 GetTextureScale(std::string_view n) const;
    Vector2 GetTextureOffset(std::string_view n) const;
    void CopyPropertiesFromMaterial(const Material& other);

    const MaterialProperties& properties() const { return props_; }
    std::uint64_t uid() const { return uid_; }

    // A material asset (JSON under the asset root, e.g. "Materials/Dissolve_TexturCoords"), cached by path;
    // null with an error line.
    static std::shared_ptr<Material> Load(std::string_view path);
    // A material from its JSON form (see docs/engine.md); errors name `where` and are appended to `errors`.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& j, std::string_view where,
                                              std::vector<std::string>& errors);
    static void ClearCache();

private:
    std::string shader_;
    ShaderInfo info_;
    int renderQueue_ = -1;
    MaterialProperties props_;
    std::uint64_t uid_;
};

// Per-renderer values over the shared material ("_Color", "_MainTex", "_MainTex_ST", "_Cutoff", ...).
class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view n, float v) { props_.SetFloat(n, v); }
    void SetInt(std::string_view n, int v) { props_.SetFloat(n, static_cast<float>(v)); }
    void SetColor(std::string_view n, Color c) { props_.SetColor(n, c); }
    void SetVector(std::string_view n, Vector4 v) { props_.SetVector(n, v); }
    void SetTexture(std::string_view n, std::shared_ptr<Texture2D> t) { props_.SetTexture(n, std::move(t)); }
    float GetFloat(std::string_view n) const { return props_.GetFloat(n); }
    Color GetColor(std::string_view n) const { return props_.GetColor(n, Color::clear()); }
    Vector4 GetVector(std::string_view n) const { return props_.GetVector(n); }
    std::shared_ptr<Texture2D> GetTexture(std::string_view n) const { return props_.GetTexture(n); }
    bool HasProperty(std::string_view n) const { return props_.Has(n); }
    void Clear() { props_.Clear(); }
    bool isEmpty() const { return props_.empty(); }
    const MaterialProperties& properties() const { return props_; }

private:
    MaterialProperties props_;
};

// The material slots of a renderer as scene files write them: one material (an asset path or an inline
// object) or a list of them. Identical inline materials in files are one shared material, so that they batch.
struct MaterialList {
    std::vector<std::shared_ptr<Material>> list;
};
template <>
struct FieldCodec<MaterialList> {
    static void Read(const nlohmann::json& v, MaterialList& o, FieldReader& r);
    static void Copy(const MaterialList& s, MaterialList& d, const CloneMap&) { d = s; }
};
template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static void Read(const nlohmann::json& v, std::shared_ptr<Material>& o, FieldReader& r);
    static void Copy(const std::shared_ptr<Material>& s, std::shared_ptr<Material>& d, const CloneMap&) { d = s; }
};

} // namespace dg
