/*
 * Defines a namespace-level GraphDescriptor that starts from the field defaults.
 */
#include "graph/GraphDescriptor.h"

namespace morvant {

GraphDescriptor graphDescriptor;

}  // namespace morvant
