#pragma once
// The interface subsystem: hit-tests presses against every root canvas before
// the play area sees them, delivers pointer events to elements, and draws the
// canvases (then the frame-rate overlays) over the 3-D scene.
//
// Draw order, which is also the order presses are tested in reverse: root
// canvases by ascending sort order (equal orders in the order they were
// enabled), and within one canvas its hierarchy depth first: a parent before
// its children, earlier siblings before later ones. The topmost graphic under a press with
// raycastTarget set, below canvas groups that block raycasts, takes it; the
// press goes to the first object from there up that has a pointer-down
// handler, and a release over the same click handler clicks it.

#include "platform/input/InputSystem.h"
#include "platform/render/DrawList2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

#include <functional>
#include <vector>

namespace tethrix::platform {

class Canvas;
class FpsOverlay;
class Graphic;

class UiSystem : public PointerLayer, public Overlay2D {
public:
    using Visitor = std::function<void(SceneObject& object, const RectFrame& frame, const GroupState& groups)>;

    explicit UiSystem(World& world) : world_(world) {}

    /// The world's interface subsystem, added (with the input system) if it has none yet.
    /// When the world already has its renderer, the interface is drawn as one of its
    /// overlays and the screen size is the renderer's frame size; otherwise the app
    /// calls RenderSystem::AddOverlay itself. The subsystem lives as long as its world.
    static UiSystem& Install(World& world);

    /// The raycast targets under a window point, topmost first.
    std::vector<Graphic*> RaycastAll(const Vector2& windowPoint) const;
    /// Every active element of every root canvas, in draw order.
    void ForEachElement(const Visitor& visit) const;

    bool PointerDown(const PointerEventData& data) override;
    void PointerUp(const PointerEventData& data) override;
    /// Enabled canvases and frame-rate overlays report here (they do it themselves).
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(FpsOverlay& overlay);
    void Unregister(FpsOverlay& overlay);

    /// Adds the interface's items for a frame of width × height pixels, which
    /// becomes the input system's screen size.
    void Draw2D(DrawList2D& list, int width, int height) override;
    /// At the start of every frame the renderer's frame size becomes the screen
    /// size, whether or not the frame gets drawn.
    void Input() override;

private:
    World& world_;
    std::vector<Handle<Canvas>> canvases_;        ///< enabled canvases, in the order they were enabled
    std::vector<Handle<FpsOverlay>> fpsOverlays_;
    Handle<SceneObject> pressed_;     ///< where the held press was delivered
    Handle<Component> clickTarget_;   ///< the click handler under the held press
};

}  // namespace tethrix::platform
