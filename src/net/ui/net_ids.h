// Control ids and texts of the network window `FrmWsend`, shared with its tests.
#pragma once

namespace vp::net {

// Controls (the form's own names in the comments).
enum NetControl : int {
    kIdHeading = 100,  // Label1
    kIdPicture,        // Image1
    kIdSendStatus,     // Label3
    kIdAddressLabel,   // Label2
    kIdAddress,        // TxtIP
    kIdSend,           // CmdOk
    kIdSendFile,       // cmdSendFile
    kIdCancel,         // CmdAbbr
    kIdReceiveFrame,   // Frame1
    kIdReceiveStatus,  // Label4
    kIdActivate,       // CmdRes(0)
    kIdDeactivate,     // CmdRes(1)
    kIdInsert,         // CmdIns
    kIdHide,           // CmdHide
    kIdAutoActivate,   // ChkAutoact
    kIdHelp,           // lblHilf
};

namespace text {
inline constexpr int kCancel = 151, kFirewallHint = 221, kSendHeading = 317, kNotReceiving = 318,
                     kActivate = 319, kDeactivate = 320, kInsertText = 321, kHide = 322,
                     kActivateHint = 323, kAddress = 324, kSend = 325, kCaption = 326,
                     kAutoActivate = 364, kSendFile = 407, kSaveFile = 408, kTooLarge = 480,
                     kBrokenOff = 481, kBadPort = 482, kListening = 483, kTextFrom = 484,
                     kError = 610, kInserted = 872, kNoAddress = 873, kConnecting = 874,
                     kReceiveHeading = 875, kConnected = 876, kTextReceived = 877,
                     kFileReceived = 878, kSent = 879, kSendError = 897, kAllFiles = 901,
                     kPortTaken = 926;
}

}  // namespace vp::net
