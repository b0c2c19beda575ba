// Resource ids of the kit's gallery program.
#pragma once

#define IDD_KITGALLERY 200
