#pragma once
// What the renderer draws for a set of options, recorded: the picture's
// operations and the viewports the pass left (for a test to map values to
// logical pixels the way the picture did).

#include <vector>

#include "app/RenderProgram.h"
#include "draw/RecordingSurface.h"

namespace morvant::testing {

struct RenderedPass {
    std::vector<DrawOp> ops;
    GraphViewports viewports;
};

inline RenderedPass renderedPass(const RenderOptions& options) {
    Program program(options);
    RecordingSurface surface;
    program.window.setRecorder(&surface);
    program.paint(surface);
    return {surface.ops(), program.state.viewports};
}

}  // namespace morvant::testing
