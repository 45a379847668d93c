#pragma once
// Data files of three small projects for the window's tests, as the analyzer writes them.
namespace codrovan::testing {

// P1 and P2 share Shared.bas of the four files; DeadAll is dead in both, OnlyTwo is in P2's copy
// of the shared file only; P3 uses none of its procedures.
inline constexpr const char* kP1 =
    "Super Dazavaz v1.4\r\nP1\r\n#2026-12-18 10:00:00#\r\n2,3,2,1\r\n#START FILES\r\n"
    "\"Shared.bas\",\"Shared\",20,15,2,3\r\n\"Used\",#TRUE#,2\r\n\"DeadAll\",#FALSE#,0\r\n#END FILE\r\n"
    "\"One.bas\",\"One\",10,8,1,1\r\n\"Main\",#TRUE#,1\r\n#END FILE\r\n#END FILES\r\n"
    "\"gCount\",#FALSE#,\"C:\\src\\Shared.bas\",#TRUE#,#TRUE#\r\n"
    "\"kName\",#TRUE#,\"C:\\src\\One.bas\",#FALSE#,#FALSE#\r\n#END IDENTS\r\n"
    "\"Point\",1,\"C:\\src\\Shared.bas\",#TRUE#\r\n";
inline constexpr const char* kP2 =
    "Super Dazavaz v1.4\r\nP2\r\n#2026-12-19#\r\n3,4,1,1\r\n#START FILES\r\n"
    "\"Shared.bas\",\"Shared\",20,15,2,3\r\n\"Used\",#TRUE#,1\r\n\"DeadAll\",#FALSE#,0\r\n"
    "\"OnlyTwo\",#TRUE#,1\r\n#END FILE\r\n"
    "\"Two.bas\",\"Two\",5,4,0,1\r\n\"Start\",#TRUE#,1\r\n#END FILE\r\n"
    "\"Three.bas\",\"Three\",7,5,1,1\r\n#END FILE\r\n#END FILES\r\n"
    "\"gCount\",#FALSE#,\"/home/u/Shared.bas\",#TRUE#,#TRUE#\r\n#END IDENTS\r\n"
    "\"Point\",1,\"/home/u/Shared.bas\",#TRUE#\r\n";
inline constexpr const char* kP3 =
    "Super Dazavaz v1.4\r\nP3\r\n#2026-12-19 08:30:00#\r\n1,1,0,0\r\n#START FILES\r\n"
    "\"Lone.bas\",\"Lone\",4,3,0,1\r\n\"Idle\",#FALSE#,0\r\n#END FILE\r\n#END FILES\r\n#END IDENTS\r\n";

}  // namespace codrovan::testing
