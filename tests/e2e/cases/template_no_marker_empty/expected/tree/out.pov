#declare TexturesCount = 0;
#declare TextureNr = int(0*clock+1.5);
#version 3.7;
// this template has no marker
sphere { 0, 1 texture { Texture } }

// *************************************************************
// The following code was inserted by SWATCHER

#switch (TextureNr)
#end
#ifdef (TextureNr)
  #debug concat(">>>>>>>> Texture nr. ", str(TextureNr, 0, 0), ": ")
#end
#ifdef (TextureName)
  #debug concat("\"", TextureName, "\" from file \"", TextureFile, "\"\n")
#end
// End of code inserted by SWATCHER
// *************************************************************

