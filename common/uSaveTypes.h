// The picture types a program's save dialog offers, the file name a save gets for what
// the user typed, and the question asked when that name is not the one typed. The
// editor's 선택사진 저장 offers all of them; the story page saves as the first two.
#pragma once

#include <QString>

namespace zant {

// Indexes from 1 of the types, in the order the dialog lists them.
constexpr int kSaveTypeJpeg = 1;
constexpr int kSaveTypeBmp = 2;
constexpr int kSaveTypeCount = 7;  // Jpeg, Bmp, Tiff, Pcx, Png, WBmp, PDF

// "Jpeg 파일 (*.jpg *.JPG)" for type 1; an index out of range counts as 1.
QString SaveTypeFilterText(int type);
// Every type's filter text, ";;" between them.
QString SaveTypesDialogFilter();
// The index of a filter text; 1 for one not known.
int SaveTypeOfFilter(const QString& filterText);
// The file name a save gets for the typed name and the chosen type, and the format
// extension in ext. An extension the chosen type is known by, in any letter case, is
// kept (a.jpeg for Jpeg, a.TIFF for Tiff); otherwise ext is added.
QString SaveFileNameFor(const QString& typed, int type, QString& ext);
// True when typed ends in the extension of another picture type than the chosen one
// (a.png with Jpeg chosen, or a.gif): the file is written in the chosen type under a
// name the user did not type, so the user is told the name first.
bool NamesAnotherType(const QString& typed, int type);
// "고른 형식은 Jpeg 파일입니다. 다음 이름으로 저장할까요?" and the name the file will get.
QString AnotherTypeQuestion(int type, const QString& fileName);

}  // namespace zant
