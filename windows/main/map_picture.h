// map_picture.h: the map of one area: the Northeast of Brazil in a longitude/latitude frame,
// the area's states shaded and marked by their abbreviations. A click on it names a place.
#pragma once

#include <memory>
#include <vector>

#include "windows/common/map_drawing.h"
#include "windows/common/state_outlines.h"
#include "windows/main/picture_frame.h"

class MapPicture final : public PictureFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MapPicture)

public:
    /// The frame of every map, in degrees (negative west and south).
    static constexpr double west = MapFrame::west, east = MapFrame::east, north = MapFrame::north,
                            south = MapFrame::south;
    /// The finest outline detail the maps show, in degrees: about a third of a pixel.
    static constexpr double detail = 0.03;

    /// area: 1..3. The outlines are asked of states when the map is first drawn by itself; where
    /// they cannot be read, the frame and its graticule are drawn with a note instead.
    MapPicture(int area, std::shared_ptr<SharedOutlines> states, QWidget* parent = nullptr);

    int area() const { return m_area; }

    /// Where the degree frame lies in the picture now.
    MapFrame frame() const;

signals:
    /// A left click inside the frame, at this longitude and latitude (decimal degrees).
    void placeClicked(double lon, double lat);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_area;
    std::shared_ptr<SharedOutlines> m_states;
};
