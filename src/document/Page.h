#pragma once

#include "document/Chart.h"
#include "document/CopyOnWrite.h"
#include "document/ReportObject.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv {

// The structure role the host gave the objects of a name on a page, for
// tagged PDF; empty fields keep the defaults.
struct TObjectTag {
    std::string Name;
    std::string Role; // "H1" .. "H6", "P", "Figure", "Artifact" ...
    std::string AltText;
    std::string Language;
};

// An entry the host added to the document's outline: its title, its level
// (1 the top) and the place on the page it leads to. It stands among the
// page's headings where it was added: after the first ObjectsBefore objects.
struct TBookmark {
    std::string Title;
    int32_t Level = 1;
    float VPos = 0; // inches from the page's top
    int32_t ObjectsBefore = 0;
};

// What an object a table placed stands for: its part (0 body, 1 header,
// 2 every second body row, 3 footer), row (from 0; body rows, shaded or
// not, counted together; -1 for a column rule spanning rows) and column (from 0; -1 for a row's background
// or rule). The table is the one the object's name names. Structure
// writers read it; drawing ignores it.
struct TTableObjectRole {
    int32_t Object = 0; // index into the page's Objects
    int32_t Row = 0;
    int16_t Column = 0;
    uint8_t Part = 0;
};

// What few pages carry, kept apart from the page so that a page of a large
// report pays 16 bytes for it: structure tags, outline entries, a printer
// form name and what tables note.
struct TPageParts {
    std::vector<TObjectTag> ObjectTags; // by object name, few
    std::vector<TBookmark> Bookmarks;
    std::string FormName;
    // Objects (indices into Objects, ascending) that a table copies onto
    // each page it adds after this one: page headers, footers, numbers.
    std::vector<int32_t> RepeatedObjects;
    // The roles of the objects a table placed here, in object order.
    std::vector<TTableObjectRole> TableRoles;
};

// One page of the report: its size, paper settings, watermark, its report
// objects in insertion (= drawing) order and the charts they place.
struct TPageObject {
    std::vector<TReportObject> Objects;
    std::vector<TChartObject> Charts; // chart n (1-based) is item n - 1
    TCopyOnWrite<TWaterMarkObject> WaterMark; // the default one shared until a page changes it
    TCopyOnWrite<TPageParts> Parts; // the shared empty parts until a page gets some
    double Width = 8.5;  // inches
    double Height = 11;  // inches
    int32_t PaperBin = 0;
    int32_t Orientation = 1; // 1 portrait, 2 landscape (width >= height)
    int32_t MediaType = 0;
    int16_t PaperSize = 1;

    int32_t objectCount() const { return static_cast<int32_t>(Objects.size()); }

    // A square page counts as landscape.
    static int32_t orientationFor(double width, double height) { return width < height ? 1 : 2; }
};

} // namespace orv
