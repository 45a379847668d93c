// A library of the scaling library's name that lacks its entry point.
extern "C" __attribute__((visibility("default"))) int ScaleBitmapOld() {
    return 0;
}
