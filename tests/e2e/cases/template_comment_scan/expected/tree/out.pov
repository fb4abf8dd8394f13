#declare TexturesCount = 1;
#declare TextureNr = int(1*clock+1.5);
/* Notes on this frame
   #include swatcher is replaced below
*/ #declare A = 1; /*/

// *************************************************************
// The following code was inserted by SWATCHER

#switch (TextureNr)
  #case (1)
    #declare TextureFile = "woods.inc"
    #declare Texture = texture { T_Oak }
    #declare TextureName = "T_Oak"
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

/* open // the close */ is not seen
#include swatcher
still a comment */*
#INCLUDE SWATCHER
*// x /*
