// The one longest password the login, change-password and stored-password paths all accept.
#pragma once

enum
{
    MAX_PASSWORD_LEN = 32,                     // characters a password field takes
    PASSWORD_BUFFER_SIZE = MAX_PASSWORD_LEN + 1, // bytes of a buffer that holds one, with its terminator
};
