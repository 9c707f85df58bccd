#pragma once
// The record through which the analysis driver tells the plotting code what
// to draw; each pass owns one (CurveState). Only the fields of the graph kinds
// this program draws are kept.

namespace morvant {

struct GraphDescriptor {
    double freqMin = 0.0, freqMax = 0.0;    // sweep and frequency-axis range [Hz]
    int pointCount = 0;                     // logarithmic sweep steps per curve
    // One-shot frequency-axis range; 0.0 stands for the base value, end by end.
    double freqAxisMin = 0.0, freqAxisMax = 0.0;
    double gainMin = 0.0, gainMax = 0.0;            // gain axes [dB]
    double phaseMin = 0.0, phaseMax = 0.0;          // phase axes [degrees]
    double locusRealMin = 0.0, locusRealMax = 0.0;  // locus real axis
    double locusImagMin = 0.0, locusImagMax = 0.0;  // locus imaginary axis
    double planeAngleMin = -180.0, planeAngleMax = 180.0;  // the pole-zero plane's angle axis [degrees]
    double locusStartReal = 0.0;  // real part of the first point of the locus curve
    double timeMin = 0.0, timeMax = 0.0;      // time axes of the square wave's answer [s]
    double outputMin = 0.0, outputMax = 0.0;  // its output axes [V]
    int curveIndex = 0;           // 0..5: curve, colour slot and label row
    int penStyle = 0;             // 0..3 solid, dash, dot, dash-dot
    bool brokenCurve = false;     // the curve is drawn in dashes: one the circuit cannot show (it latches)
    int penWidth = 0;             // curve pen width on screen [logical units]
    int dotPattern = 0;           // 16-bit pattern, first dot in the top bit
    char title[60] = {};          // Shift-JIS, centred above the plot area
    char legendTag[56] = {};      // Shift-JIS, top right inside the plot area
};

}  // namespace morvant
