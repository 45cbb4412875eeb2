// The one unit of a precompiled-header host library (cmake/Zant.cmake): the build
// compiles the shared headers beside it and the suite's targets reuse them.
