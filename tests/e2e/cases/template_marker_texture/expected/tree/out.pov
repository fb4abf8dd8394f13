#declare TexturesCount = 2;
#declare TextureNr = int(2*clock+1.5);
// Sample frame for swatcher
#version 3.7;
#include "swatcher"
#include  swatcher
// xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx
// yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy
camera { location <0, 1, -6> look_at 0 }

// *************************************************************
// The following code was inserted by SWATCHER

#switch (TextureNr)
  #case (1)
    #declare TextureFile = "woods.inc"
    #declare Texture = texture { T_Oak }
    #declare TextureName = "T_Oak"
    #break
  #case (2)
    #declare TextureFile = "woods.inc"
    #declare Texture = texture { T_Pine }
    #declare TextureName = "T_Pine"
    #break
#end
#ifdef (TextureNr)
  #debug concat(">>>>>>>> Texture nr. ", str(TextureNr, 0, 0), ": ")
#end
#ifdef (TextureName)
  #debug concat("\"", TextureName, "\" from file \"", TextureFile, "\"\n")
#end
// End of code inserted by SWATCHER
// *************************************************************

object { sphere { 0, 1 } texture { Texture } }
// end of frame
