#pragma once
// The frame and caption sizes of a window for its VB border style (0 none, 1 fixed single,
// 2 sizable, 3 fixed dialog, 4 fixed tool window, 5 sizable tool window), in a scale mode of
// ScaleConvert (twips by default). The window manager draws the frames of Linux windows: the sizes
// are those the toolkit's style gives the frames and title bars it draws itself.
namespace codrovan::SystemMetrics {

float GetBorderWidth(int borderStyle, int scaleMode = 1);
float GetBorderHeight(int borderStyle, int scaleMode = 1);
float GetCaptionHeight(int borderStyle, int scaleMode = 1);

}  // namespace codrovan::SystemMetrics
