#include "shell/ModelRepaints.h"

namespace morvant {

ModelRepaints::ModelRepaints(AppModel& model, DesktopServices& desktop)
    : model_(model),
      desktop_(desktop),
      measurementShown_(model.extras().anyMeasurement()),
      subscription_(model.subscribe([this](ModelChange change) { follow(change); })) {}

ModelRepaints::~ModelRepaints() { model_.unsubscribe(subscription_); }

void ModelRepaints::follow(ModelChange change) {
    switch (change) {
        case ModelChange::Circuit: desktop_.invalidate(model_.repaintErases()); break;
        case ModelChange::Annotations:
        case ModelChange::Palette:
        case ModelChange::Language:
        case ModelChange::Lecture:
        case ModelChange::SpiceMarks: desktop_.invalidate(true); break;
        case ModelChange::Measurement: {
            const bool shown = model_.extras().anyMeasurement();
            if (shown || measurementShown_) desktop_.invalidate(true);
            measurementShown_ = shown;
            break;
        }
        // Drawn only on the circuit diagram: any other picture stays as it is.
        case ModelChange::Highlight:
            if (isSchematicAnalysis(model_.choices().analysis)) desktop_.invalidate(true);
            break;
        // The classic commands repaint by their own rule; the readout drawn
        // into the picture is the renderer's.
        case ModelChange::Analysis:
        case ModelChange::DrawMode:
        case ModelChange::Magnification:
        case ModelChange::KeyEcho:
        case ModelChange::Readout: break;
    }
}

}  // namespace morvant
