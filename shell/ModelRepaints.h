#pragma once
// The picture follows the model: a change that shows in the picture asks the
// window for one repaint, whoever made it (the explore panel, a scenario file,
// the 探索 menu, a SPICE check that finished). A new circuit is drawn as a
// redraw would draw it, erased in redraw mode or after 消去 and piled on the
// picture in overlay mode; annotations, palette, measurement and SPICE marks
// are part of the whole picture, which is drawn again erased.
//
// The classic menu commands and keys keep their own rule (see Commands.h):
// every one but print, exit, help and version repaints, changed or not, and
// the print keys repaint only after printing.

#include "appmodel/AppModel.h"
#include "shell/DesktopServices.h"

namespace morvant {

class ModelRepaints {
public:
    // Follows `model` until destroyed; both outlive it.
    ModelRepaints(AppModel& model, DesktopServices& desktop);
    ~ModelRepaints();
    ModelRepaints(const ModelRepaints&) = delete;
    ModelRepaints& operator=(const ModelRepaints&) = delete;

private:
    void follow(ModelChange change);

    AppModel& model_;
    DesktopServices& desktop_;
    // A measurement is in the picture: a change of its compared ratio, or its
    // removal, draws the picture again; a ratio set with none shown does not.
    bool measurementShown_;
    AppModel::Subscription subscription_;
};

}  // namespace morvant
