#include "fieldview/LevelStatsPanel.h"

LevelStatsPanel::LevelStatsPanel(FormattedText* panelTitle, int px, int py, GameField* owner)
    : title(panelTitle), x(px), y(py), field(owner) {}

LevelStatsPanel::~LevelStatsPanel() = default;
