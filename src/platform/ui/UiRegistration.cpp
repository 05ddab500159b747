/*
 * Binds the names used in content files to the interface's enums, components, fields and
 * operations. It is a single pass over the registry that keeps no state of its own: first the
 * enums, then one builder chain per component. The strings are the contract with existing content,
 * so renaming a C++ member does not require renaming its key.
 */
#include "platform/ui/UiRegistration.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/input/PlayAreaReceiver.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FpsOverlay.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LoopAnimation.h"
#include "platform/ui/RectTransform.h"

namespace tethrix::platform {

void RegisterUiTypes(ComponentRegistry& registry) {
    // Each pair maps a content name to its enumerator. A new enumerator needs a pair of its own
    // here before content can name it.
    registry.Enum<FillMethod>("FillMethod", {{"None", FillMethod::None},
                                             {"Horizontal", FillMethod::Horizontal},
                                             {"Vertical", FillMethod::Vertical},
                                             {"Radial360", FillMethod::Radial360}});
    registry.Enum<TextAlignH>(
        "TextAlignH", {{"Left", TextAlignH::Left}, {"Center", TextAlignH::Center}, {"Right", TextAlignH::Right}});
    // The vertical centre is called "Middle", while the horizontal one is "Center"; the two names
    // are not interchangeable between the enums.
    registry.Enum<TextAlignV>(
        "TextAlignV", {{"Top", TextAlignV::Top}, {"Middle", TextAlignV::Middle}, {"Bottom", TextAlignV::Bottom}});
    // The enum is nested in FpsOverlay, but its registered name is the flat "FpsOverlayCorner".
    registry.Enum<FpsOverlay::Corner>("FpsOverlayCorner", {{"TopLeft", FpsOverlay::Corner::TopLeft},
                                                           {"TopRight", FpsOverlay::Corner::TopRight},
                                                           {"BottomLeft", FpsOverlay::Corner::BottomLeft},
                                                           {"BottomRight", FpsOverlay::Corner::BottomRight}});

    // Registered by name alone, with no fields for content to set.
    registry.Component<PlayAreaReceiver>("PlayAreaReceiver");

    // Among root canvases, a higher sortOrder is drawn later and is hit first by presses.
    registry.Component<Canvas>("Canvas")
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortOrder", &Canvas::sortOrder);

    // These five fields are everything RectTransform::Layout reads from the component itself; an
    // element's scale and rotation come from its Transform. With the defaults, an element is 100 ×
    // 100 units, centred in its parent.
    registry.Component<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("anchoredPosition", &RectTransform::anchoredPosition);

    registry.Component<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);

    registry.Component<Image>("Image")
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("sprite", &Image::sprite)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("cornerRadius", &Image::cornerRadius);

    // Label inherits color and raycastTarget from Graphic, yet they are listed here by hand, as
    // they are for Image. A field added to Graphic therefore has to be added to each chain that
    // should offer it.
    registry.Component<Label>("Label")
        .Field("color", &Label::color)
        .Field("raycastTarget", &Label::raycastTarget)
        .Field("text", &Label::text)
        .Field("fontSize", &Label::fontSize)
        .Field("alignH", &Label::alignH)
        .Field("alignV", &Label::alignV)
        .Field("bold", &Label::bold)
        .Field("wrap", &Label::wrap)
        .Field("outlineWidth", &Label::outlineWidth)
        .Field("outlineColor", &Label::outlineColor);

    // Click is bound as an operation: a member function that is called by name, not a value that
    // is stored.
    registry.Component<Button>("Button")
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Operation("Click", &Button::Click);

    // Show and Hide are operations as well; the remaining entries are plain values.
    registry.Component<Dropdown>("Dropdown")
        .Field("options", &Dropdown::options)
        .Field("interactable", &Dropdown::interactable)
        .Field("captionText", &Dropdown::captionText)
        .Field("itemHeight", &Dropdown::itemHeight)
        .Field("itemFontSize", &Dropdown::itemFontSize)
        .Field("listColor", &Dropdown::listColor)
        .Field("itemColor", &Dropdown::itemColor)
        .Field("selectedItemColor", &Dropdown::selectedItemColor)
        .Field("itemTextColor", &Dropdown::itemTextColor)
        .Operation("Show", &Dropdown::Show)
        .Operation("Hide", &Dropdown::Hide);

    // LoopAnimation reads these in OnEnable, so a value changed during a swing counts only from
    // the next enable. A duration of 0 or less starts no swing.
    registry.Component<LoopAnimation>("LoopAnimation")
        .Field("offset", &LoopAnimation::offset)
        .Field("scale", &LoopAnimation::scale)
        .Field("duration", &LoopAnimation::duration);

    // Not a canvas element: UiSystem draws it after the canvases, from its own list.
    registry.Component<FpsOverlay>("FpsOverlay")
        .Field("corner", &FpsOverlay::corner)
        .Field("fontSize", &FpsOverlay::fontSize)
        .Field("color", &FpsOverlay::color)
        .Field("background", &FpsOverlay::background);
}

}  // namespace tethrix::platform
