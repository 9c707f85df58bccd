#pragma once
// The bandwidth explorations drawn into the picture: the teaching annotations
// (corners, peak, feedback factor, the locus's decade marks;
// pass/AnnotationMarks.h) and the readout at one frequency
// (pass/ReadoutMarks.h, its numbers and picking in teaching/).

#include "pass/AnnotationMarks.h"
#include "pass/ReadoutMarks.h"
