#pragma once

#include <QImage>
#include <QString>

// The picture set a new installation starts with, drawn by the program
// itself: a leaf study for picture 0, a scene for each month (1 = January
// ... 12 = December) and three more leaf studies. Written as JPEG under the
// numbered names the picture panel reads.
class StarterPictures
{
public:
    static constexpr int kCount = 16;
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 300;

    static QImage draw(int number);
    // Writes every picture into the folder; false (and why) on the first
    // file that cannot be written.
    static bool write(const QString &folder, QString *error = nullptr);
};
