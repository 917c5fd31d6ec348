#pragma once
// Written by tools/tracks/design_tracks.py; change the shapes there and run it again.

// Checkpoints and racing lines of every oval (world coordinates).
#include <array>

#include "race/data/geometry_types.hpp"

namespace dh::trackdata::generated {

// The checkpoints and lines measured on the first oval, which tracks 1 and 8 share.
inline constexpr TrackPaths measuredPaths{
    {{{650, 230, 90},
      {420, 500, 0},
      {650, 770, 90},
      {1000, 770, 90},
      {1400, 770, 90},
      {1630, 500, 0},
      {1400, 230, 90}}},
    // points of lines 1 and 2
    {{{{{1200, 820}, {1550, 500}, {1360, 360}, {790, 220}, {490, 500}, {650, 650}}},
      {{{1290, 833}, {1550, 550}, {1350, 230}, {750, 180}, {490, 460}, {690, 720}}}}},
    // start points of lines 1 and 2
    {{{{{1379, 739}, {1572, 517}}}, {{{1420, 807}, {1661, 520}}}}},
    // triggers of lines 1 and 2: offset x, y, rotation, onStraight
    {{{{{-40, 0, 90, false},
        {80, 40, 0, false},
        {80, -80, 90, true},
        {40, 0, 90, false},
        {0, -40, 0, false},
        {-80, 40, 90, true}}},
      {{{-40, 0, 90, false},
        {0, 40, 0, false},
        {80, 0, 90, true},
        {40, 0, 90, false},
        {0, -40, 0, false},
        {-80, 40, 90, true}}}}},
    // start triggers of lines 1 and 2: offset x, y, rotation, onStraight
    {{{{{-40, 0, 90, false}, {0, 40, 0, false}}}, {{{-40, 0, 90, false}, {0, 40, 0, false}}}}},
};

inline constexpr std::array<TrackPaths, 10> paths{{
    // track 1
    measuredPaths,
    // track 2
    {
        {{{746, 221, 90},
          {495, 500, 0},
          {746, 785, 90},
          {1015, 793, 90},
          {1321, 783, 90},
          {1565, 500, 0},
          {1321, 223, 90}}},
        // points of lines 1 and 2
        {{{{{1168, 817}, {1443, 495}, {1290, 367}, {854, 228}, {616, 500}, {746, 639}}},
          {{{1237, 830}, {1443, 535}, {1283, 241}, {823, 190}, {616, 459}, {777, 712}}}}},
        // start points of lines 1 and 2
        {{{{{1305, 739}, {1467, 505}}}, {{{1336, 806}, {1564, 507}}}}},
        // triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, -24, 90, false},
            {119, 40, 0, false},
            {80, -124, 90, true},
            {40, -15, 90, false},
            {-116, -40, 0, false},
            {-60, 121, 90, true}}},
          {{{-40, -37, 90, false},
            {119, 0, 0, false},
            {80, -1, 90, true},
            {40, 23, 90, false},
            {-116, 0, 0, false},
            {-80, 54, 90, true}}}}},
        // start triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, 53, 90, false}, {95, 30, 0, false}}}, {{{-40, -18, 90, false}, {-2, 30, 0, false}}}}},
    },
    // track 3
    {
        {{{590, 217, 90},
          {300, 500, 0},
          {590, 788, 90},
          {992, 788, 90},
          {1452, 788, 90},
          {1730, 500, 0},
          {1452, 217, 90}}},
        // points of lines 1 and 2
        {{{{{1222, 812}, {1620, 478}, {1406, 367}, {751, 233}, {409, 500}, {590, 645}}},
          {{{1325, 826}, {1620, 565}, {1394, 243}, {705, 193}, {409, 429}, {636, 709}}}}},
        // start points of lines 1 and 2
        {{{{{1428, 741}, {1642, 521}}}, {{{1475, 813}, {1729, 529}}}}},
        // triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, -24, 90, false},
            {110, 40, 0, false},
            {80, -150, 90, true},
            {40, -16, 90, false},
            {-109, -40, 0, false},
            {-80, 138, 90, true}}},
          {{{-40, -38, 90, false},
            {101, 40, 0, false},
            {80, -26, 90, true},
            {40, 24, 90, false},
            {-97, -40, 0, false},
            {-80, 79, 90, true}}}}},
        // start triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, 47, 90, false}, {86, 40, 0, false}}}, {{{-40, -25, 90, false}, {-2, 40, 0, false}}}}},
    },
    // track 4
    {
        {{{684, 218, 90},
          {418, 500, 0},
          {684, 763, 90},
          {997, 845, 90},
          {1355, 761, 90},
          {1615, 500, 0},
          {1355, 220, 90}}},
        // points of lines 1 and 2
        {{{{{1176, 834}, {1493, 487}, {1319, 360}, {809, 227}, {537, 504}, {684, 610}}},
          {{{1256, 829}, {1493, 557}, {1310, 239}, {774, 189}, {537, 442}, {720, 686}}}}},
        // start points of lines 1 and 2
        {{{{{1336, 714}, {1517, 520}}}, {{{1372, 785}, {1614, 526}}}}},
        // triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, -15, 90, false},
            {122, 40, 0, false},
            {80, -129, 90, true},
            {40, -15, 90, false},
            {-119, -40, 0, false},
            {-80, 127, 90, true}}},
          {{{-40, -31, 90, false},
            {121, -20, 0, false},
            {80, -11, 90, true},
            {40, 23, 90, false},
            {-116, 0, 0, false},
            {-80, 65, 90, true}}}}},
        // start triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, 62, 90, false}, {97, 20, 0, false}}}, {{{-40, -18, 90, false}, {0, 10, 0, false}}}}},
    },
    // track 5
    {
        {{{657, 229, 90},
          {378, 500, 0},
          {657, 777, 90},
          {1000, 793, 90},
          {1393, 793, 90},
          {1665, 500, 0},
          {1393, 213, 90}}},
        // points of lines 1 and 2
        {{{{{1197, 817}, {1543, 459}, {1354, 361}, {794, 229}, {497, 500}, {657, 627}}},
          {{{1285, 830}, {1543, 600}, {1344, 238}, {755, 192}, {497, 464}, {696, 702}}}}},
        // start points of lines 1 and 2
        {{{{{1373, 747}, {1567, 540}}}, {{{1413, 818}, {1664, 554}}}}},
        // triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, -24, 90, false},
            {122, 40, 0, false},
            {80, -147, 90, true},
            {40, -16, 90, false},
            {-113, -40, 0, false},
            {-80, 120, 90, true}}},
          {{{-40, -37, 90, false},
            {121, -20, 0, false},
            {80, -24, 90, true},
            {40, 22, 90, false},
            {-111, -10, 0, false},
            {-80, 63, 90, true}}}}},
        // start triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, 46, 90, false}, {97, 40, 0, false}}}, {{{-40, -25, 90, false}, {0, 30, 0, false}}}}},
    },
    // track 6
    {
        {{{651, 193, 90},
          {378, 500, 0},
          {651, 816, 90},
          {981, 824, 90},
          {1358, 813, 90},
          {1622, 500, 0},
          {1358, 196, 90}}},
        // points of lines 1 and 2
        {{{{{1170, 848}, {1502, 495}, {1321, 343}, {783, 201}, {497, 500}, {651, 664}}},
          {{{1255, 862}, {1502, 537}, {1311, 212}, {745, 163}, {497, 458}, {689, 743}}}}},
        // start points of lines 1 and 2
        {{{{{1338, 769}, {1526, 505}}}, {{{1377, 836}, {1621, 507}}}}},
        // triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, -24, 90, false},
            {118, 40, 0, false},
            {80, -131, 90, true},
            {40, -15, 90, false},
            {-115, -40, 0, false},
            {-70, 126, 90, true}}},
          {{{-40, -38, 90, false},
            {112, 30, 0, false},
            {80, -5, 90, true},
            {40, 23, 90, false},
            {-109, -30, 0, false},
            {-80, 59, 90, true}}}}},
        // start triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, 54, 90, false}, {92, 40, 0, false}}}, {{{-40, -18, 90, false}, {-3, 40, 0, false}}}}},
    },
    // track 7
    {
        {{{615, 217, 90},
          {330, 500, 0},
          {615, 788, 90},
          {979, 788, 90},
          {1396, 788, 90},
          {1670, 500, 0},
          {1396, 217, 90}}},
        // points of lines 1 and 2
        {{{{{1187, 812}, {1552, 447}, {1354, 367}, {760, 233}, {447, 500}, {615, 645}}},
          {{{1281, 826}, {1552, 620}, {1344, 243}, {719, 193}, {447, 375}, {656, 709}}}}},
        // start points of lines 1 and 2
        {{{{{1374, 741}, {1575, 551}}}, {{{1416, 813}, {1669, 569}}}}},
        // triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, -24, 90, false},
            {118, 40, 0, false},
            {80, -150, 90, true},
            {40, -16, 90, false},
            {-117, -40, 0, false},
            {-80, 142, 90, true}}},
          {{{-40, -38, 90, false},
            {112, 10, 0, false},
            {80, -26, 90, true},
            {40, 24, 90, false},
            {-113, 0, 0, false},
            {-80, 79, 90, true}}}}},
        // start triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, 47, 90, false}, {95, 40, 0, false}}}, {{{-40, -25, 90, false}, {0, 40, 0, false}}}}},
    },
    // track 8
    measuredPaths,
    // track 9
    {
        {{{680, 235, 90},
          {421, 500, 0},
          {680, 777, 90},
          {983, 790, 90},
          {1328, 774, 90},
          {1579, 500, 0},
          {1328, 238, 90}}},
        // points of lines 1 and 2
        {{{{{1156, 817}, {1462, 496}, {1294, 380}, {801, 239}, {537, 500}, {680, 625}}},
          {{{1233, 830}, {1462, 532}, {1285, 254}, {767, 199}, {537, 464}, {715, 698}}}}},
        // start points of lines 1 and 2
        {{{{{1310, 728}, {1485, 504}}}, {{{1346, 798}, {1578, 506}}}}},
        // triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, -27, 90, false},
            {114, 40, 0, false},
            {80, -124, 90, true},
            {40, -17, 90, false},
            {-110, -40, 0, false},
            {-70, 123, 90, true}}},
          {{{-40, -40, 90, false},
            {107, 30, 0, false},
            {80, -2, 90, true},
            {40, 23, 90, false},
            {-98, -40, 0, false},
            {-80, 62, 90, true}}}}},
        // start triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, 58, 90, false}, {89, 40, 0, false}}}, {{{-40, -17, 90, false}, {-5, 40, 0, false}}}}},
    },
    // track 10
    {
        {{{600, 212, 90},
          {315, 500, 0},
          {600, 771, 90},
          {978, 825, 90},
          {1411, 768, 90},
          {1685, 500, 0},
          {1411, 213, 90}}},
        // points of lines 1 and 2
        {{{{{1194, 852}, {1571, 476}, {1367, 355}, {751, 227}, {428, 494}, {600, 609}}},
          {{{1292, 843}, {1571, 551}, {1357, 237}, {708, 189}, {428, 431}, {643, 690}}}}},
        // start points of lines 1 and 2
        {{{{{1388, 719}, {1594, 512}}}, {{{1432, 793}, {1684, 518}}}}},
        // triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, -27, 90, false},
            {114, 40, 0, false},
            {80, -139, 90, true},
            {40, -15, 90, false},
            {-112, -40, 0, false},
            {-80, 141, 90, true}}},
          {{{-40, -34, 90, false},
            {105, 20, 0, false},
            {80, -22, 90, true},
            {40, 23, 90, false},
            {-100, -40, 0, false},
            {-80, 71, 90, true}}}}},
        // start triggers of lines 1 and 2: offset x, y, rotation, onStraight
        {{{{{-40, 65, 90, false}, {88, 40, 0, false}}}, {{{-40, -20, 90, false}, {-4, 40, 0, false}}}}},
    },
}};

}  // namespace dh::trackdata::generated
