#pragma once
// Written by tools/tracks/design_tracks.py; change the shapes there and run it again.

// Checkpoints and racing lines of every oval (world coordinates).
#include <array>

#include "race/data/geometry_types.hpp"

namespace dh::trackdata::generated {

inline constexpr std::array<TrackPaths, 10> paths{{
    // track 1
    {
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
    },
    // track 2
    {
        {{{746, 215, 90},
          {495, 500.0, 0},
          {746, 785, 90},
          {1015, 793, 90},
          {1321, 783, 90},
          {1565, 500.0, 0},
          {1321, 217, 90}}},
        // points of lines 1 and 2
        {{{{{1168, 817}, {1443, 495}, {1290, 367}, {854, 223}, {616, 500}, {746, 639}}},
          {{{1237, 830}, {1443, 535}, {1283, 237}, {823, 183}, {616, 458}, {777, 712}}}}},
        // start points of lines 1 and 2
        {{{{{1305, 739}, {1467, 505}}}, {{{1336, 806}, {1564, 507}}}}},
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
    },
    // track 3
    {
        {{{590, 212, 90},
          {300, 500.0, 0},
          {590, 788, 90},
          {992, 788, 90},
          {1452, 788, 90},
          {1730, 500.0, 0},
          {1452, 212, 90}}},
        // points of lines 1 and 2
        {{{{{1222, 812}, {1620, 478}, {1406, 367}, {751, 229}, {409, 500}, {590, 645}}},
          {{{1325, 826}, {1620, 565}, {1394, 239}, {705, 188}, {409, 428}, {636, 709}}}}},
        // start points of lines 1 and 2
        {{{{{1428, 741}, {1642, 521}}}, {{{1475, 813}, {1729, 529}}}}},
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
    },
    // track 4
    {
        {{{684, 211, 90},
          {418, 500.0, 0},
          {684, 763, 90},
          {997, 845, 90},
          {1355, 761, 90},
          {1615, 500.0, 0},
          {1355, 213, 90}}},
        // points of lines 1 and 2
        {{{{{1176, 834}, {1493, 487}, {1319, 360}, {809, 221}, {537, 504}, {684, 610}}},
          {{{1256, 829}, {1493, 557}, {1310, 233}, {774, 181}, {537, 441}, {720, 686}}}}},
        // start points of lines 1 and 2
        {{{{{1336, 714}, {1517, 520}}}, {{{1372, 785}, {1614, 526}}}}},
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
    },
    // track 5
    {
        {{{657, 223, 90},
          {378, 500.0, 0},
          {657, 777, 90},
          {1000, 793, 90},
          {1393, 793, 90},
          {1665, 500.0, 0},
          {1393, 207, 90}}},
        // points of lines 1 and 2
        {{{{{1197, 817}, {1543, 459}, {1354, 361}, {794, 224}, {497, 500}, {657, 627}}},
          {{{1285, 830}, {1543, 600}, {1344, 233}, {755, 185}, {497, 463}, {696, 702}}}}},
        // start points of lines 1 and 2
        {{{{{1373, 747}, {1567, 540}}}, {{{1413, 818}, {1664, 554}}}}},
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
    },
    // track 6
    {
        {{{651, 184, 90},
          {377, 500.0, 0},
          {651, 816, 90},
          {981, 824, 90},
          {1358, 813, 90},
          {1622, 500.0, 0},
          {1358, 187, 90}}},
        // points of lines 1 and 2
        {{{{{1170, 848}, {1502, 495}, {1321, 343}, {783, 192}, {497, 500}, {651, 664}}},
          {{{1255, 862}, {1502, 537}, {1311, 205}, {745, 152}, {497, 456}, {689, 743}}}}},
        // start points of lines 1 and 2
        {{{{{1338, 769}, {1526, 505}}}, {{{1377, 836}, {1621, 507}}}}},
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
    },
    // track 7
    {
        {{{615, 212, 90},
          {330, 500.0, 0},
          {615, 788, 90},
          {979, 788, 90},
          {1396, 788, 90},
          {1670, 500.0, 0},
          {1396, 212, 90}}},
        // points of lines 1 and 2
        {{{{{1187, 812}, {1552, 447}, {1354, 367}, {760, 229}, {447, 500}, {615, 645}}},
          {{{1281, 826}, {1552, 620}, {1344, 239}, {719, 188}, {447, 375}, {656, 709}}}}},
        // start points of lines 1 and 2
        {{{{{1374, 741}, {1575, 551}}}, {{{1416, 813}, {1669, 569}}}}},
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
    },
    // track 8
    {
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
    },
    // track 9
    {
        {{{680, 223, 90},
          {420, 500.0, 0},
          {680, 777, 90},
          {983, 790, 90},
          {1328, 774, 90},
          {1580, 500.0, 0},
          {1328, 226, 90}}},
        // points of lines 1 and 2
        {{{{{1156, 817}, {1462, 496}, {1294, 380}, {801, 228}, {537, 500}, {680, 625}}},
          {{{1233, 830}, {1462, 532}, {1285, 245}, {767, 184}, {537, 462}, {715, 698}}}}},
        // start points of lines 1 and 2
        {{{{{1310, 728}, {1485, 504}}}, {{{1346, 797}, {1579, 506}}}}},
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
    },
    // track 10
    {
        {{{600, 205, 90},
          {315, 500.0, 0},
          {600, 771, 90},
          {978, 825, 90},
          {1411, 768, 90},
          {1685, 500.0, 0},
          {1411, 206, 90}}},
        // points of lines 1 and 2
        {{{{{1194, 852}, {1571, 476}, {1367, 355}, {751, 221}, {428, 494}, {600, 609}}},
          {{{1292, 843}, {1571, 551}, {1357, 231}, {708, 181}, {428, 430}, {643, 690}}}}},
        // start points of lines 1 and 2
        {{{{{1388, 719}, {1594, 512}}}, {{{1432, 793}, {1684, 518}}}}},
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
    },
}};

}  // namespace dh::trackdata::generated
