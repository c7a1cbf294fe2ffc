// RenderSystem: per-frame camera updates, the frame build, dumps, and the component registrations.
//
// Index of this file:
//   [SECTION] Life and settings
//   [SECTION] Registration of components
//   [SECTION] Cameras and impulses
//   [SECTION] Frame build
//   [SECTION] Canvas passes
//   [SECTION] Dump
//   [SECTION] Component types
#include "engine/render/render_system.h"

#include <fstream>
#include <mutex>

#include "engine/assets/asset_kinds.h"
#include "engine/assets/registry.h"
#include "engine/core/game.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_exploder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/terrain_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/virtual_camera.h"

namespace ke
{

// [SECTION] Life and settings

RenderSystem::RenderSystem(Game& game) : game_(game)
{
    // SortingLayerValue falls back to "Default" by calling itself, so the name has to be in
    // layers_ from the start or an unknown name would recurse without end.
    layers_ = {"Default"};
    defaultMaterial_ = std::make_shared<Material>(shader::kDefault);
    defaultMaterial_->SetName("Default");
    // The callback captures this, so the object must stay at one address while it is hooked, and
    // the destructor has to remove the hook before another Render phase can run.
    hook_ = game_.AddHook(Phase::Render, [this] { OnRenderPhase(); });
}

RenderSystem::~RenderSystem()
{
    game_.RemoveHook(hook_);
}

RenderSystem* RenderSystem::Current()
{
    Game* g = Game::Current();
    return g ? &g->Service<RenderSystem>() : nullptr;
}

// Keeps "Default" in the list, which the fallback in SortingLayerValue depends on. A missing one
// goes to the front: {"Back", "Front"} becomes {"Default", "Back", "Front"}, so "Back" gets value
// 1 and unlabelled renderers draw behind it. An empty list becomes {"Default"}.
void RenderSystem::SetSortingLayers(std::vector<std::string> names)
{
    if (std::find(names.begin(), names.end(), "Default") == names.end())
        names.insert(names.begin(), "Default");
    layers_ = std::move(names);
}

// The value is the index in layers_, so a higher value draws later; with duplicate names the first
// one counts. Collect calls this for each renderer it gathers, which is why an unknown name is
// remembered in warnedLayers_ instead of being logged every frame.
int RenderSystem::SortingLayerValue(std::string_view name)
{
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return int(i);
    if (std::find(warnedLayers_.begin(), warnedLayers_.end(), name) == warnedLayers_.end())
    {
        warnedLayers_.emplace_back(name);
        LogWarning(Str("render: unknown sorting layer \"", name, "\"; drawn as \"Default\""));
    }
    return SortingLayerValue("Default");
}

// [SECTION] Registration of components

template <class T>
static void AddUnique(std::vector<T*>& v, T* p)
{
    // A component that registers twice is still listed once, so it is not updated twice in a frame
    // and a single Unregister takes it out.
    if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}

// Removing a pointer that is not in the list does nothing, and the remaining entries keep their
// order, which breaks ties between cameras of equal depth.
template <class T>
static void RemoveOne(std::vector<T*>& v, T* p)
{
    std::erase(v, p);
}

// The lists borrow their components and nothing here deletes them. A component has to unregister
// before it is destroyed, or the next walk over the list would follow a dangling pointer.
void RenderSystem::Register(Camera* c)
{
    AddUnique(cameraList_, c);
}
void RenderSystem::Unregister(Camera* c)
{
    RemoveOne(cameraList_, c);
}
void RenderSystem::Register(CameraBrain* b)
{
    AddUnique(brains_, b);
}
void RenderSystem::Unregister(CameraBrain* b)
{
    RemoveOne(brains_, b);
}
void RenderSystem::Register(VirtualCamera* v)
{
    AddUnique(vcams_, v);
}
void RenderSystem::Unregister(VirtualCamera* v)
{
    RemoveOne(vcams_, v);
}
void RenderSystem::Register(TrailRenderer* t)
{
    AddUnique(trails_, t);
}
void RenderSystem::Unregister(TrailRenderer* t)
{
    RemoveOne(trails_, t);
}

// [SECTION] Cameras and impulses

const std::vector<Camera*>& RenderSystem::cameras()
{
    // The result lives in one member vector that is refilled on each call, so a reference kept
    // from an earlier call changes along with it.
    sortedCameras_.clear();
    for (Camera* c : cameraList_)
        if (c->isActiveAndEnabled()) sortedCameras_.push_back(c);
    // Cameras of equal depth stay in registration order, so among them the one registered last
    // draws on top.
    std::stable_sort(sortedCameras_.begin(), sortedCameras_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return sortedCameras_;
}

// Picks one enabled camera in a single pass: one flagged isMain beats one that is not, and within
// the same flag the lowest depth wins. With depths 5 (isMain), 0 and 3 (isMain) the answer is the
// camera at 3. On a full tie the first registered stays; null means that no camera is enabled.
Camera* RenderSystem::mainCamera() const
{
    Camera* best = nullptr;
    for (Camera* c : cameraList_)
    {
        if (!c->isActiveAndEnabled()) continue;
        if (!best || (c->isMain && !best->isMain) || (c->isMain == best->isMain && c->depth < best->depth))
            best = c;
    }
    return best;
}

void RenderSystem::AddImpulse(float amplitude, float frequency, float duration, Vec2 direction)
{
    // ImpulseOffset divides by the duration, so zero or less must not get into the list; a zero
    // amplitude would never move anything.
    if (duration <= 0 || amplitude == 0) return;
    Impulse im;
    im.amplitude = amplitude;
    im.frequency = frequency;
    im.duration = duration;
    im.direction = direction;
    im.start = game_.time.time;
    // The random starting phases keep two impulses with equal settings from moving in step. They
    // are drawn from the game's own generator, so each accepted impulse uses up two of its values.
    im.phaseX = game_.random.Range(0.0f, 2 * kPi);
    im.phaseY = game_.random.Range(0.0f, 2 * kPi);
    impulses_.push_back(im);
}

// Adds up the impulses that are running now without changing any state, so it can be asked several
// times in a frame and gives the same answer while the game clock stands still.
Vec2 RenderSystem::ImpulseOffset() const
{
    Vec2 sum{};
    double now = game_.time.time;
    for (const Impulse& im : impulses_)
    {
        float age = float(now - im.start);
        // UpdateCameras is what removes finished impulses, so the list may still hold expired ones
        // when this is called at another moment; they must add nothing.
        if (age < 0 || age >= im.duration) continue;
        // The squared fade drops quickly and then eases out: with amplitude 2 and duration 1, at
        // age 0.5 the fade is 0.5 and the strength left is 2 * 0.25 = 0.5.
        float fade = 1 - age / im.duration;
        float a = im.amplitude * fade * fade;
        float w = 2 * kPi * im.frequency * age;
        // The direction is not normalized here, so its length scales the shake as well. Without a
        // direction both axes swing, and the factor 1.31 gives y a different rate from x, so the
        // path does not repeat as a simple loop.
        if (im.direction.SqrLength() > 0)
            sum += im.direction * (a * std::sin(w + im.phaseX));
        else
            sum += Vec2{std::sin(w + im.phaseX), std::sin(w * 1.31f + im.phaseY)} * a;
    }
    return sum;
}

void RenderSystem::UpdateCameras()
{
    double now = game_.time.time;
    // Expired impulses are dropped before the brains run, so the list stays short however many
    // shakes a game starts.
    std::erase_if(impulses_, [now](const Impulse& im) { return now - im.start >= im.duration; });
    // Walks a copy, because a brain that enables or disables another one during its update changes
    // brains_ through Register or Unregister. Brains run before the trails are sampled.
    for (CameraBrain* b : std::vector<CameraBrain*>(brains_))
        if (b->isActiveAndEnabled()) b->UpdateBrain();
    for (TrailRenderer* t : trails_)
        if (t->isActiveAndEnabled()) t->Sample(now);
}

// Cameras and trails advance in every Render phase, even when no picture is wanted; only the
// building of the draw list is optional. The update comes first so that the frame shows this
// frame's camera positions.
void RenderSystem::OnRenderPhase()
{
    UpdateCameras();
    if (frameWanted_) BuildFrame();
}

// [SECTION] Frame build

const DrawList& RenderSystem::BuildFrame()
{
    // The list is emptied and reused, so a reference returned by an earlier call now shows the new
    // frame. Recording and feather width are set before anything is appended, as the settings
    // apply to the whole frame.
    list_.Clear();
    list_.SetRecording(recording_);
    list_.SetFeatherPixels(feather_);
    drawnByPass_.clear();
    passRoots_.clear();
    // Pass roots are resolved once, before any camera draws, because Collect checks against this
    // list. A pass without a living root adds nothing, and its renderers are drawn by the cameras
    // as usual.
    for (const Pass& p : passes_)
        if (Transform* root = p.def.root.Get()) passRoots_.push_back(root);
    // Frame number 0 means that nothing has been built yet, and drawnFrame_ of a new renderer is 0
    // too. Starting at 1 keeps a picture built at frame count 0 apart from both.
    builtFrame_ = std::max<uint64_t>(1, game_.time.frameCount);
    // Copied because cameras() refills the same member vector, and a call to it while drawing
    // would otherwise change the list under this loop.
    for (Camera* cam : std::vector<Camera*>(cameras())) DrawCamera(cam);
    RunPasses(nullptr);
    return list_;
}

// Walks the subtree depth first, parent before children, and appends its drawable renderers to
// out. The caller resets hierarchyCounter_ before the walk; the numbers handed out are the last
// tie breaker in DrawItems. A null cam accepts all layers.
void RenderSystem::Collect(Transform* t, const Camera* cam, bool skipPassRoots, std::vector<Item>& out)
{
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    // Cuts off the whole subtree under a canvas root. DrawRenderers passes false here, since it
    // may be given that very root and would then collect nothing.
    if (skipPassRoots && std::find(passRoots_.begin(), passRoots_.end(), t) != passRoots_.end()) return;
    // The layer decides only about this object's own renderers. The children are visited either
    // way, since each has a layer of its own.
    bool drawsLayer = !cam || cam->DrawsLayer(go->layer());
    if (drawsLayer)
        for (auto& c : go->components())
        {
            auto* r = dynamic_cast<Renderer*>(c.get());
            if (!r || !r->enabled() || !r->IsAlive()) continue;
            out.push_back({r, SortingLayerValue(r->sortingLayerName), r->sortingOrder, t->position().z,
                           hierarchyCounter_++});
        }
    for (Transform* ch : t->children()) Collect(ch, cam, skipPassRoots, out);
}

void RenderSystem::DrawItems(std::vector<Item>& items, const Camera& cam)
{
    // No two items of one collection share a hierarchy number, so the order is fully determined
    // and a plain sort gives the same result every time. For example, at equal layer and order, z
    // 5 draws before z 1 and so ends up behind it.
    std::sort(items.begin(), items.end(),
              [](const Item& a, const Item& b)
              {
                  if (a.layer != b.layer) return a.layer < b.layer;
                  if (a.order != b.order) return a.order < b.order;
                  if (a.z != b.z) return a.z > b.z; // smaller z is in front: draws later
                  return a.hierarchy < b.hierarchy;
              });
    Rect view = cam.WorldViewRect();
    RenderContext ctx{list_, cam, cam.WorldToScreenMatrix(), *this, game_.time.time};
    for (const Item& it : items)
    {
        Rect b;
        // The bounds are tested before drawing, so a renderer outside the view adds no triangles.
        // It also keeps its old drawnFrame_, since only renderers that reach Draw are stamped with
        // this frame.
        if (!it.renderer->WorldBounds(b) || !b.Overlaps(view)) continue;
        it.renderer->Draw(ctx);
        it.renderer->drawnFrame_ = builtFrame_;
    }
}

// Draws one camera completely: its background, its sorted renderers, then the canvas passes bound
// to it. As the list is drawn in the order it was filled, the passes land on top of the world.
// With CameraClear::Nothing, whatever earlier cameras drew stays visible underneath.
void RenderSystem::DrawCamera(Camera* cam)
{
    if (cam->clearFlags == CameraClear::SolidColor)
        list_.AddRectFilled(cam->pixelRect(), cam->backgroundColor);
    items_.clear();
    hierarchyCounter_ = 0;
    for (Transform* root : game_.scene.roots()) Collect(root, cam, true, items_);
    // The items are moved into a local while they are drawn, so the loop does not depend on the
    // member. Moving them back keeps the allocated memory for the next camera.
    std::vector<Item> items = std::move(items_);
    DrawItems(items, *cam);
    items_ = std::move(items);
    RunPasses(cam);
}

// [SECTION] Canvas passes

int RenderSystem::AddCanvasPass(CanvasPassDef def)
{
    // Tokens count up and are not reused, so an old token cannot remove a newer pass. Removing an
    // unknown token does nothing.
    passes_.push_back({nextPass_, std::move(def)});
    return nextPass_++;
}

void RenderSystem::RemoveCanvasPass(int token)
{
    std::erase_if(passes_, [token](const Pass& p) { return p.token == token; });
}

// Runs the passes bound to cam, or the screen space ones when cam is null. BuildFrame makes the
// null call last, after all cameras, so those passes cover everything else.
void RenderSystem::RunPasses(Camera* cam)
{
    std::vector<const Pass*> mine;
    for (const Pass& p : passes_)
    {
        // Screen space is decided by the id and not by Get(). A pass that was bound to a camera
        // which no longer resolves therefore matches neither case and is not drawn, rather than
        // turning into a screen space pass.
        bool screenSpace = p.def.camera.Id().table == 0;
        if (cam ? p.def.camera.Get() == cam : screenSpace) mine.push_back(&p);
    }
    std::stable_sort(mine.begin(), mine.end(),
                     [](const Pass* a, const Pass* b) { return a->def.sortingOrder < b->def.sortingOrder; });
    // A pass may add or remove passes while it draws: run copies of the callbacks.
    std::vector<std::function<void(CanvasDrawContext&)>> calls;
    // The pointers in mine lead into passes_ and are not used after this loop, as adding a pass
    // may reallocate that vector. A pass removed by an earlier callback still draws this one time.
    for (const Pass* p : mine) calls.push_back(p->def.draw);
    for (auto& fn : calls)
    {
        if (!fn) continue;
        CanvasDrawContext ctx{list_, game_.Service<TextService>(), *this, cam};
        fn(ctx);
    }
}

void CanvasDrawContext::DrawRenderers(Transform* subtree)
{
    if (!subtree) return;
    // The layer filter below uses the pass's own camera, which may be null and then lets all
    // layers through, while the main camera only supplies the view. With no enabled camera at all
    // nothing can be projected, so nothing is drawn.
    Camera* through = camera ? camera : system.mainCamera();
    if (!through) return;
    std::vector<RenderSystem::Item> items;
    system.hierarchyCounter_ = 0;
    system.Collect(subtree, camera, false, items);
    // The predicate also records what it lets through, so overlapping subtrees or repeated calls
    // do not draw a renderer again. BuildFrame empties the record at the start of each frame.
    std::erase_if(items,
                  [this](const RenderSystem::Item& it)
                  {
                      auto& done = system.drawnByPass_;
                      if (std::find(done.begin(), done.end(), it.renderer) != done.end()) return true;
                      done.push_back(it.renderer);
                      return false;
                  });
    system.DrawItems(items, *through);
}

// [SECTION] Dump

static std::string HexColor(const Color& c)
{
    Rgba8 b = ToRgba8(c);
    // Exactly enough for the longest result: one '#', eight hex digits and the closing zero.
    // Opaque red gives #FF0000FF.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b.r, b.g, b.b, b.a);
    return buf;
}

std::string RenderSystem::DumpJson() const
{
    Json records = Json::array();
    int index = 0;
    for (const DrawRecord& r : list_.records())
    {
        // Bounds are rounded to tenths so that tiny float differences do not show up between two
        // dumps: 12.36 is rounded as 124 / 10.
        auto round1 = [](float v) { return std::round(v * 10) / 10; };
        records.push_back({{"index", index++},
                           {"kind", r.kind},
                           {"path", r.path},
                           {"sprite", r.sprite},
                           {"camera", r.camera},
                           {"sortingLayer", r.sortingLayer},
                           {"sortingOrder", r.sortingOrder},
                           {"z", r.z},
                           {"bounds",
                            {{"x", round1(r.bounds.x)},
                             {"y", round1(r.bounds.y)},
                             {"w", round1(r.bounds.w)},
                             {"h", round1(r.bounds.h)}}},
                           {"color", HexColor(r.color)},
                           {"triangles", r.triangles}});
    }
    Json root = {{"frame", builtFrame_},
                 {"screen", {{"width", kLogicalWidth}, {"height", kLogicalHeight}}},
                 {"triangles", list_.triangleCount()},
                 {"records", records}};
    // Names can come from anywhere; a stray byte is replaced rather than thrown out of a frame.
    return root.dump(1, ' ', false, Json::error_handler_t::replace);
}

bool RenderSystem::WriteDump(const std::string& path, std::string& error) const
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
    {
        error = Str("cannot write ", path);
        return false;
    }
    out << DumpJson() << "\n";
    // Output is buffered, so a full disk may only show when the file is closed. The stream is
    // checked again after that; testing it only on opening would report a cut-off file as written.
    out.close();
    if (!out)
    {
        error = Str("cannot write ", path);
        return false;
    }
    return true;
}

// [SECTION] Component types

template <>
struct EnumNames<CameraClear>
{
    static constexpr std::pair<CameraClear, const char*> names[] = {{CameraClear::SolidColor, "solidColor"},
                                                                    {CameraClear::Nothing, "nothing"}};
};

template <>
struct FieldTraits<Rect>
{
    // Writes four floats through the address of x, so this relies on the members of Rect lying one
    // after another from x on.
    static bool Parse(const Json& j, Rect& v, ParseContext& c) { return ParseFloats(j, &v.x, 4, 4, c); }
};

// A concurrent caller waits until the first one has finished, so on return the types are
// registered whichever thread did the work. If the registration throws, the next call tries again.
void RegisterRenderTypes()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       RegisterCoreTypes();
                       AssetKinds::Global().Register<Sprite>(".sprite");
                       AssetKinds::Global().Register<Material>(".mat");
                       auto& reg = ComponentRegistry::Global();
                       {
                           auto b = reg.Register<SpriteRenderer>("SpriteRenderer");
                           b.Field("sprite", &SpriteRenderer::sprite)
                               .Field("color", &SpriteRenderer::color)
                               .Field("flipX", &SpriteRenderer::flipX)
                               .Field("flipY", &SpriteRenderer::flipY);
                           // Adds sortingLayer, sortingOrder and material next to the type's own
                           // fields; each renderer type has to do this for itself. The material
                           // goes through SetSharedMaterial, because the pointer is private to
                           // Renderer.
                           Renderer::AddBaseFields<SpriteRenderer>(b);
                       }
                       {
                           auto b = reg.Register<TrailRenderer>("TrailRenderer");
                           b.Field("time", &TrailRenderer::time)
                               .Field("startWidth", &TrailRenderer::startWidth)
                               .Field("endWidth", &TrailRenderer::endWidth)
                               .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
                               .Field("colorGradient", &TrailRenderer::colorGradient)
                               .Field("emitting", &TrailRenderer::emitting);
                           Renderer::AddBaseFields<TrailRenderer>(b);
                       }
                       {
                           using P = ParticleSystem;
                           auto b = reg.Register<P>("ParticleSystem");
                           b.Field("duration", &P::duration)
                               .Field("loop", &P::loop)
                               .Field("playOnAwake", &P::playOnAwake)
                               .Field("startDelay", &P::startDelay)
                               .Field("lifetime", &P::lifetime)
                               .Field("speed", &P::speed)
                               .Field("size", &P::size)
                               .Field("rotation", &P::rotation)
                               .Field("angularVelocity", &P::angularVelocity)
                               .Field("startColor", &P::startColor)
                               .Field("startColor2", &P::startColor2)
                               .Field("colorOverLifetime", &P::colorOverLifetime)
                               .Field("sizeOverLifetime", &P::sizeOverLifetime)
                               .Field("gravity", &P::gravity)
                               .Field("drag", &P::drag)
                               .Field("rate", &P::rate)
                               .Field("bursts", &P::bursts)
                               .Field("maxParticles", &P::maxParticles)
                               .Field("space", &P::space)
                               .Field("shape", &P::shape)
                               .Field("radius", &P::radius)
                               .Field("angle", &P::angle)
                               .Field("direction", &P::direction)
                               .Field("sprite", &P::sprite);
                           Renderer::AddBaseFields<P>(b);
                       }
                       {
                           // This type exposes nothing beyond the shared renderer fields.
                           auto b = reg.Register<TerrainRenderer>("TerrainRenderer");
                           Renderer::AddBaseFields<TerrainRenderer>(b);
                       }
                       // From here on the types skip AddBaseFields, which needs the sorting
                       // members and SetSharedMaterial of a Renderer.
                       reg.Register<Camera>("Camera")
                           .Field("orthographicSize", &Camera::orthographicSize)
                           .Field("depth", &Camera::depth)
                           .Field("cullingMask", &Camera::cullingMask)
                           .Field("clearFlags", &Camera::clearFlags)
                           .Field("backgroundColor", &Camera::backgroundColor)
                           .Field("viewport", &Camera::viewport)
                           .Field("isMain", &Camera::isMain);
                       reg.Register<VirtualCamera>("VirtualCamera")
                           .Field("priority", &VirtualCamera::priority)
                           .Field("follow", &VirtualCamera::follow)
                           .Field("lookAt", &VirtualCamera::lookAt)
                           .Field("orthographicSize", &VirtualCamera::orthographicSize)
                           .Field("screenPosition", &VirtualCamera::screenPosition)
                           .Field("damping", &VirtualCamera::damping)
                           .Field("followDistance", &VirtualCamera::followDistance)
                           .Field("confine", &VirtualCamera::confine)
                           .Field("confineMin", &VirtualCamera::confineMin)
                           .Field("confineMax", &VirtualCamera::confineMax)
                           .Field("blendTime", &VirtualCamera::blendTime);
                       reg.Register<CameraBrain>("CameraBrain")
                           .Field("defaultBlend", &CameraBrain::defaultBlend)
                           .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
                       reg.Register<CameraImpulseSource>("CameraImpulseSource")
                           .Field("amplitude", &CameraImpulseSource::amplitude)
                           .Field("frequency", &CameraImpulseSource::frequency)
                           .Field("duration", &CameraImpulseSource::duration);
                       reg.Register<SpriteExploder>("SpriteExploder")
                           .Field("radius", &SpriteExploder::radius)
                           .Field("fragmentsPerSprite", &SpriteExploder::fragmentsPerSprite)
                           .Field("force", &SpriteExploder::force)
                           .Field("gravity", &SpriteExploder::gravity)
                           .Field("poolSize", &SpriteExploder::poolSize)
                           .Field("layerMask", &SpriteExploder::layerMask)
                           .Field("requireExplodable", &SpriteExploder::requireExplodable)
                           .Field("usePhysics", &SpriteExploder::usePhysics)
                           .Field("fragmentLayer", &SpriteExploder::fragmentLayer);
                       reg.Register<Explodable>("Explodable");
                   });
}

} // namespace ke
