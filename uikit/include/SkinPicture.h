// CSkinPicture: an empty picture holder that some panels keep as a member.
#pragma once

class CSkinPicture
{
public:
    CSkinPicture();
    ~CSkinPicture();
};
