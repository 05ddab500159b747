/*
 * Keeps the lists of enabled canvases and frame-rate overlays, and uses one depth-first walk for
 * both drawing and hit testing. Drawing follows the walk and raycasts reverse it, so what is seen
 * on top is also hit first. PointerDown remembers the pressed object and the click handler in
 * handles, and PointerUp consumes them. Install has to run before the other parts can work, and it
 * catches up on components enabled earlier.
 */
#include "platform/ui/UiSystem.h"

#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FpsOverlay.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace tethrix::platform {
namespace {

// Passes each frame and group state down to the children, so an element is laid out once per walk
// without climbing to the canvas again.
void Visit(SceneObject& object, const RectFrame& parentFrame, const GroupState& inherited,
           const UiSystem::Visitor& visit) {
    RectFrame frame = RectTransform::Layout(parentFrame, object);
    GroupState groups = GroupState::Below(inherited, object);
    visit(object, frame, groups);
    const auto& children = object.GetTransform().Children();
    // Indexing with a fresh size() tolerates a visitor that adds children, where an iterator could
    // dangle.
    for (std::size_t i = 0; i < children.size(); ++i) {
        SceneObject& child = children[i]->Object();
        // An inactive child cuts off its whole subtree.
        if (child.ActiveInHierarchy()) Visit(child, frame, groups, visit);
    }
}

/// The first enabled component implementing I on `object` or above it.
template <class I>
Component* FirstHandlerFrom(SceneObject& object) {
    // Climbing lets a press on a button's caption find the button above it.
    for (SceneObject* o = &object; o; o = o->ParentObject())
        for (const auto& c : o->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<I*>(c.get())) return c.get();
    return nullptr;
}

/// Keeps `list` to the live items that are enabled, in the order they were enabled.
template <class T>
void Track(std::vector<Handle<T>>& list, T& item, bool enabled) {
    // Removing the item first means that registering twice keeps one entry, and that enabling
    // again moves it to the end: [A, B] becomes [B, A] when A is enabled. Dead handles go in the
    // same pass.
    std::erase_if(list, [&item](const Handle<T>& h) { return !h || h == &item; });
    if (enabled) list.emplace_back(&item);
}

}  // namespace

void UiSystem::Register(Canvas& canvas) { Track(canvases_, canvas, true); }
void UiSystem::Unregister(Canvas& canvas) { Track(canvases_, canvas, false); }
void UiSystem::Register(FpsOverlay& overlay) { Track(fpsOverlays_, overlay, true); }
void UiSystem::Unregister(FpsOverlay& overlay) { Track(fpsOverlays_, overlay, false); }

UiSystem& UiSystem::Install(World& world) {
    InputSystem::Install(world);
    if (auto* existing = world.GetSubsystem<UiSystem>()) return *existing;
    UiSystem& ui = world.AddSubsystem<UiSystem>(world);
    // Components enabled before the subsystem existed had nowhere to register, so they are
    // collected here.
    for (Canvas* canvas : world.FindAll<Canvas>())
        if (canvas->IsActiveAndEnabled()) ui.Register(*canvas);
    for (FpsOverlay* overlay : world.FindAll<FpsOverlay>())
        if (overlay->IsActiveAndEnabled()) ui.Register(*overlay);
    if (auto* render = world.GetSubsystem<RenderSystem>()) render->AddOverlay(&ui);
    // Sets the screen size at once, without waiting for the first frame.
    ui.Input();
    return ui;
}

void UiSystem::Input() {
    auto* render = world_.GetSubsystem<RenderSystem>();
    auto* input = world_.GetSubsystem<InputSystem>();
    if (render && input) input->SetScreenSize(render->Width(), render->Height());
}

void UiSystem::ForEachElement(const Visitor& visit) const {
    // The walk uses its own list, so a visitor that enables or disables a canvas does not disturb
    // the loop over canvases_.
    std::vector<Canvas*> canvases;
    for (const Handle<Canvas>& handle : canvases_)
        if (Canvas* c = handle.Get(); c && c->IsActiveAndEnabled() && c->IsRoot()) canvases.push_back(c);
    // Stability keeps the enabling order for ties: A(5), B(0), C(5) are walked as B, A, C.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    for (Canvas* c : canvases) {
        SceneObject& root = c->Object();
        // Canvas groups above the root canvas still affect its elements.
        GroupState above = root.ParentObject() ? GroupState::Of(*root.ParentObject()) : GroupState{};
        // The empty frame is only a placeholder, because Layout ignores the parent for a root
        // canvas.
        Visit(root, RectFrame{}, above, visit);
    }
}

std::vector<Graphic*> UiSystem::RaycastAll(const Vector2& windowPoint) const {
    std::vector<Graphic*> hits;
    ForEachElement([&](SceneObject& object, const RectFrame& frame, const GroupState& groups) {
        // Skips this object only; its children are still visited and judged by their own group
        // state.
        if (!groups.blocksRaycasts) return;
        for (const auto& c : object.Components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && g->raycastTarget && g->IsActiveAndEnabled() && frame.Contains(windowPoint)) hits.push_back(g);
        }
    });
    std::reverse(hits.begin(), hits.end());
    return hits;
}

// Returns true for a hit on any raycast target, even when no handler is found, so a plain panel
// still takes the press.
bool UiSystem::PointerDown(const PointerEventData& data) {
    std::vector<Graphic*> hits = RaycastAll(data.position);
    pressed_.Reset();
    clickTarget_.Reset();
    if (hits.empty()) return false;
    SceneObject& top = hits.front()->Object();
    // The click handler and the pointer-down receiver are searched for separately and may be
    // different objects.
    clickTarget_ = FirstHandlerFrom<IPointerClickHandler>(top);
    for (SceneObject* o = &top; o; o = o->ParentObject()) {
        if (ExecutePointerDown(*o, data)) {
            pressed_ = o;
            break;
        }
    }
    return true;
}

void UiSystem::PointerUp(const PointerEventData& data) {
    SceneObject* pressed = pressed_.Get();
    Component* click = clickTarget_.Get();
    // Cleared before any handler runs, so a handler finds no press still held.
    pressed_.Reset();
    clickTarget_.Reset();
    if (pressed) {
        const auto& components = pressed->Components();
        for (std::size_t i = 0; i < components.size(); ++i)
            if (auto* handler = dynamic_cast<IPointerUpHandler*>(components[i].get());
                handler && components[i]->IsActiveAndEnabled())
                handler->OnPointerUp(data);
    }
    if (!click || !click->IsActiveAndEnabled()) return;
    // Compares handlers, not graphics: pressing a button's caption and releasing over its
    // background still clicks.
    std::vector<Graphic*> hits = RaycastAll(data.position);
    if (!hits.empty() && FirstHandlerFrom<IPointerClickHandler>(hits.front()->Object()) == click)
        dynamic_cast<IPointerClickHandler*>(click)->OnPointerClick(data);
}

void UiSystem::Draw2D(DrawList2D& list, int width, int height) {
    // The frame being drawn is the screen: presses and layout follow its size.
    if (auto* input = world_.GetSubsystem<InputSystem>()) input->SetScreenSize(width, height);
    ForEachElement([&](SceneObject& object, const RectFrame& frame, const GroupState& groups) {
        const auto& components = object.Components();
        // Buttons first: they tint the graphics on their own object before those draw.
        for (const auto& c : components)
            if (auto* button = dynamic_cast<Button*>(c.get()); button && button->IsActiveAndEnabled())
                button->ApplyTint(groups);
        // Comes after the tinting, so buttons keep their colours current even while their group is
        // fully transparent.
        if (groups.alpha <= 0) return;
        for (const auto& c : components)
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->IsActiveAndEnabled())
                g->Draw(list, frame, groups.alpha);
    });
    Vector2 screen = ScreenSize(world_);
    // Drawn last, so the overlays lie above every canvas.
    for (const Handle<FpsOverlay>& overlay : fpsOverlays_)
        if (overlay) overlay->Draw(list, screen);
}

}  // namespace tethrix::platform
