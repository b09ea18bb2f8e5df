#pragma once

#include "Canvas.h"

#include <functional>
#include <string>
#include <vector>

// Every drawing function of the picture table. Each paints a whole canvas of the size
// its table entry gives.
namespace picgen {

// One picture of the game folder: where it goes (relative to the game folder, '/' separated,
// .png or .jpg), its size and how it is drawn. Frames of an animation after the first stay
// off the contact sheet.
struct PictureEntry {
    std::string path;
    int width;
    int height;
    std::function<void(Canvas&)> draw;
    bool onSheet = true;
};

// The match-3 field's pictures.
std::vector<PictureEntry> FieldPictures();
// The match-3 field's decorations and the level editor's pictures.
std::vector<PictureEntry> DecorationPictures();
// The title screen's pictures.
std::vector<PictureEntry> MenuPictures();
// The help pages, the credits and the high scores' water.
std::vector<PictureEntry> SidePictures();
// The book menu's pictures; the screen's background reads the icons' places from the game
// folder's "BooksIcons.xml".
std::vector<PictureEntry> BookPictures(const std::string& gameDir);
// The book menu's caption buttons ("Play", "Back"): the background leaves a window for the
// start button's body.
constexpr int kBooksButtonWidth = 124, kBooksButtonHeight = 36;
// The cut-scenes' and the final screen's pictures.
std::vector<PictureEntry> StoryPictures();

// Mouse pointers: the tip sits 20 pixels from the left and 18 from the top.
void DrawCursorNormal(Canvas& canvas);
void DrawCursorActive(Canvas& canvas);
void DrawCursorPressed(Canvas& canvas);

// The presentation's pointing hand (fingertip at the top-left) and its picture of the fairy
// among the four books.
void DrawPresentationCursor(Canvas& canvas);
void DrawPresentationImage(Canvas& canvas);

// Control looks.
enum class Look { Normal, Active, Pressed, Inactive };
void DrawButton(Canvas& canvas, Look look);
// The pill body alone; ornaments are the small stars at its two ends.
void DrawButtonBody(Canvas& canvas, Look look, bool ornaments);
void DrawScrollButton(Canvas& canvas, Look look, bool up);
void DrawCheckBoxOff(Canvas& canvas);
void DrawCheckBoxOn(Canvas& canvas);
void DrawSliderTrack(Canvas& canvas);
void DrawSliderFill(Canvas& canvas);
void DrawSliderKnob(Canvas& canvas);
void DrawRoundCore(Canvas& canvas);
void DrawRoundCoreFilled(Canvas& canvas);
void DrawRoundShading(Canvas& canvas, bool pressed);
void DrawRoundBoard(Canvas& canvas);
// The round button's caption, pale gold with a dark rim, or its shadow.
void DrawRoundCaption(Canvas& canvas, bool shadow, const char* caption = "Play", double size = 40);
void DrawEditField(Canvas& canvas);
void DrawPanel(Canvas& canvas);
void DrawMessageTiles(Canvas& canvas);

// Dialog frames and dialog buttons (captions drawn into the picture).
void DrawDialogFrameAtlas(Canvas& canvas);
void DrawContinuePanel(Canvas& canvas);
void DrawCaptionButton(Canvas& canvas, Look look, const char* caption, double fontSize);

// Screens.
void DrawLoadScreen(Canvas& canvas);
void DrawClickToStartScreen(Canvas& canvas);
void DrawLoadLabel(Canvas& canvas);
void DrawLoadName(Canvas& canvas);
void DrawLoadPanel(Canvas& canvas);
void DrawLoadFill(Canvas& canvas);
void DrawLoadEmpty(Canvas& canvas);
void DrawStudioSplash(Canvas& canvas);
void DrawTitleSplash(Canvas& canvas);
void DrawSoundSplash(Canvas& canvas);
void DrawMenuBackground(Canvas& canvas);
void DrawIcon(Canvas& canvas);

// The fairy's bones (view 0 turned to the right, 1 facing us, 2 turned to the left), her
// wand, wings and shadow.
void DrawFaerieHead(Canvas& canvas, int view);
void DrawFaerieBody(Canvas& canvas, int view);
void DrawFaerieSkirt(Canvas& canvas, int view);
void DrawFaerieThigh(Canvas& canvas, int view);
void DrawFaerieShin(Canvas& canvas, int view);
void DrawFaerieUpperArm(Canvas& canvas);
void DrawFaerieHandGrip(Canvas& canvas);
void DrawFaerieHandRelaxed(Canvas& canvas);
void DrawFaerieHandOpen(Canvas& canvas);
void DrawFaerieHandPoint(Canvas& canvas);
void DrawFaerieWand(Canvas& canvas);
void DrawFaerieShadow(Canvas& canvas);
void DrawFaerieWing(Canvas& canvas, bool upper, bool still);
void DrawFaerieWingBlur(Canvas& canvas, bool upper);

}  // namespace picgen
