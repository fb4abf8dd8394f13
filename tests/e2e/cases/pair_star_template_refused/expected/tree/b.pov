#declare TexturesCount = 1;
#declare TextureNr = int(1*clock+1.5);
// my template

// *************************************************************
// The following code was inserted by SWATCHER

#switch (TextureNr)
  #case (1)
    #declare TextureFile = "y.inc"
    #declare Texture = texture { T2 }
    #declare TextureName = "T2"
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

object { MySample texture { Texture } }
