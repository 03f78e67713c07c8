#pragma once

#include "PlatformLayer.h"

#include "PanelPlatform.h"

class QScreen;

// The displays as Qt's screens describe them: full frame = geometry, visible frame = available
// geometry; the key is the display's EDID identity when it has a serial number, so sizes follow
// the physical display, else its connector name.
class ScreenDisplays : public DisplaySource {
    Q_OBJECT
public:
    explicit ScreenDisplays(QObject* parent = nullptr);

    QList<PanelDisplay> displays() const override;
    static PanelDisplay display(const QScreen& screen);

private:
    void watch(QScreen* screen);
};
