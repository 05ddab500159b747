#pragma once
// Makes target markers under the interface canvas.

#include "platform/base/Handle.h"
#include "platform/content/TemplateRef.h"
#include "platform/scene/Component.h"
#include "platform/ui/Canvas.h"

namespace tethrix {

class TargetIcon;

class TargetViewHandler : public platform::Component {
public:
    /// A new marker from the template, a child of the canvas at position zero
    /// with identity rotation; null (logged) when the template is unset or has no TargetIcon.
    TargetIcon* AddTarget();
    /// A new marker already following `target` (TargetIcon::SetTarget), not shown yet.
    TargetIcon* AddTarget(platform::Transform& target, const platform::Vector3& offset, float scaleFactor);

    // Authored.
    platform::Handle<platform::Canvas> _canvas;
    platform::TemplateRef _targetIconPrefab;
};

}  // namespace tethrix
