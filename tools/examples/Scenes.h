// The scenes of the example pictures, each painted over the whole w x h picture.
#pragma once

#include <QColor>
#include <QPainter>

namespace examples::scenes {

void DrawWeather(QPainter& p, int w, int h);
void DrawPlanets(QPainter& p, int w, int h, const QColor& background);
void DrawMeadow(QPainter& p, int w, int h);
void DrawFruitBowl(QPainter& p, int w, int h);
void DrawPaints(QPainter& p, int w, int h);
void DrawUnderTheSea(QPainter& p, int w, int h);

}  // namespace examples::scenes
