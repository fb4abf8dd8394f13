// an older overview scene
