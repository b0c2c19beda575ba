// The names the waiting codec library (codec_registration_waits.dll) and its test share.
#pragma once

// Released once by each registration that began.
#define CODEC_REGISTRATION_BEGUN "PlayerTestCodecRegistrationBegun"
// Set by the test: the registrations end.
#define CODEC_REGISTRATION_GO "PlayerTestCodecRegistrationGo"
